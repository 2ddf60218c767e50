/*
 * Starts the program with --batch as a child process and judges it by its output lines, exit code
 * and protocol files. One test holds these against a batch run in-process over the same archives;
 * the others cover start failures, watching, the choice of kinds, results that cannot be written
 * and the clean-up of workers. In these tests the exit code is 0 when all archives pass, 1 when
 * one fails and 2 when the batch cannot start. A watching program ends only on request, so those
 * tests send SIGTERM before they call finish.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include "BatchTestSupport.h"
#include "batch/BatchRun.h"
#include "batch/SessionChecker.h"

namespace flk::batch {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::BatchLine;
using test::RunningProgram;
using test::sampleOptions;
using test::writeArchive;

// The text of a PDF as pdftotext reads it.
std::string pdfText(const fs::path& pdf) {
  std::string text;
  // The dash sends the text to standard output. The path stands in single quotes for the shell, so
  // it must not contain one itself.
  FILE* pipe = popen(("pdftotext -layout '" + pdf.string() + "' -").c_str(), "r");
  if (pipe == nullptr) {
    return text;
  }
  char buffer[4096];
  while (const auto size = fread(buffer, 1, sizeof buffer, pipe)) {
    text.append(buffer, size);
  }
  pclose(pipe);
  return text;
}

// A folder of generated archives, clean and with planted faults, some in a subfolder, and an
// archive the folder rule leaves out.
void fillInbox(const fs::path& inbox) {
  // Packets 1 and 4 are clean; 2, 3, 5 and 6 carry faults. That is where the totals of 6 checked,
  // 2 passed and 4 failed come from.
  writeArchive(inbox, sampleOptions(1));
  writeArchive(inbox, sampleOptions(2, {"wrong-sum"}));
  writeArchive(inbox / "sub", sampleOptions(3, {"unknown-code", "missing-person"}));
  writeArchive(inbox / "sub", sampleOptions(4));
  writeArchive(inbox / "sub" / "deeper", sampleOptions(5, {"extra-file"}));
  writeArchive(inbox, sampleOptions(6, {"duplicate-nzap"}));
  auto oncology = sampleOptions(7);
  oncology.kind = "C";  // not an "HM" archive: the window's folder rule leaves it out
  writeArchive(inbox, oncology);
}

TEST(ConsoleBatch, GivesTheSameFilesAndStatesAsTheWindowsBatch) {
  const flk::test::TempFolder inbox;
  fillInbox(inbox.path());

  const flk::test::TempFolder engineProtocols;
  std::map<std::string, BatchLine> engineLines;
  {
    // The inner scope closes the session before the program starts; both work from the same
    // program folder.
    test::WiredSession wired;
    SessionChecker checker(wired.session());
    BatchRun run(checker);
    BatchList list;
    list.addFolder(inbox.path());
    ASSERT_TRUE(run.run(list, engineProtocols.path()));
    for (const auto& row : list.rows()) {
      engineLines[row.file.string()].state = std::string(stateText(row.state));
    }
  }

  const flk::test::TempFolder consoleProtocols;
  // The console batch would also take the "C" archive, so --kinds H narrows it to what the folder
  // rule gives the other side. With three jobs the order of the lines is open, which is why they
  // are compared by path.
  RunningProgram program({"--batch", inbox.path().string(), consoleProtocols.path().string(),
                          "--jobs", "3", "--kinds", "H"});
  EXPECT_EQ(program.finish(), 1);
  auto consoleLines = test::archiveLines(program.lines());
  ASSERT_EQ(consoleLines.size(), 6u);
  for (auto& [path, line] : consoleLines) {
    // Compares two truths: a passed archive must report 0 rows, and a failed one must report
    // something else.
    EXPECT_EQ(line.state == "Проверка успешно пройдена", line.rows == "0") << path;
    line.rows.clear();
  }
  EXPECT_EQ(consoleLines.size(), engineLines.size());
  for (const auto& [path, line] : engineLines) {
    // A path the console did not print would be added here with an empty state and so fail the
    // comparison.
    EXPECT_EQ(consoleLines[path].state, line.state) << path;
  }
  EXPECT_EQ(program.lines().back(), "Проверено архивов: 6, успешно: 2, с ошибками: 4");

  // The window's batch writes every protocol into its folder; the console batch into the
  // subfolder that matches the archive's.
  const auto engineFiles = test::folderFiles(engineProtocols.path());
  std::map<std::string, std::string> consoleFiles;
  for (const auto& [path, content] : test::treeFiles(consoleProtocols.path())) {
    // Maps the bare file name to its relative path, to match files across the two layouts. The
    // names differ by packet number; if two were equal, the size check below would notice.
    consoleFiles[fs::path(path).filename().string()] = path;
  }
  ASSERT_EQ(engineFiles.size(), 6u);
  ASSERT_EQ(consoleFiles.size(), engineFiles.size());
  for (const auto& [name, content] : engineFiles) {
    ASSERT_TRUE(consoleFiles.contains(name)) << name;
    const fs::path consoleFile = consoleProtocols / consoleFiles.at(name);
    // PDFs are compared by the text they show, the other protocols byte for byte.
    if (name.ends_with(".pdf")) {
      EXPECT_EQ(pdfText(consoleFile), pdfText(engineProtocols / name)) << name;
    } else {
      EXPECT_EQ(flk::test::readFile(consoleFile), content) << name;
    }
  }
  // Packet 5 was written to sub/deeper, and its number gives the 05 at the end of the name.
  EXPECT_EQ(consoleFiles.at("HM090001T09_250305.xls"), "sub/deeper/HM090001T09_250305.xls");
}

TEST(ConsoleBatch, ExitCodes) {
  const flk::test::TempFolder inbox;
  const flk::test::TempFolder protocols;
  writeArchive(inbox.path(), sampleOptions(1));
  struct Case {
    std::vector<std::string> arguments;
    int code;
  };
  // One clean archive gives 0. The calls that give 2 have a missing inbox, a missing protocol
  // folder, no protocol folder at all, and a job count that is not a number.
  const Case cases[] = {
      {{"--batch", inbox.path().string(), protocols.path().string()}, 0},
      {{"--batch", (inbox / "missing").string(), protocols.path().string()}, 2},
      {{"--batch", inbox.path().string(), (protocols / "missing").string()}, 2},
      {{"--batch", inbox.path().string()}, 2},
      {{"--batch", inbox.path().string(), protocols.path().string(), "--jobs", "none"}, 2},
  };
  for (const auto& c : cases) {
    RunningProgram program(c.arguments);
    EXPECT_EQ(program.finish(), c.code) << c.arguments.back();
  }
}

TEST(ConsoleBatch, AProgramThatCannotStartDoesNotRunTheBatch) {
  struct Case {
    const char* what;
    void (*spoil)(const fs::path& program);
  };
  const Case cases[] = {
      {"out of date",
       [](const fs::path& program) { flk::test::writeFile(program / "release", "99.0.0.0\n"); }},
      {"a reference book missing",
       [](const fs::path& program) { fs::remove(program / "nsi" / "T017.xml"); }},
  };
  for (const Case& c : cases) {
    const flk::test::TempFolder program;
    // Each case spoils its own copy, so the program folder the other tests share stays whole.
    fs::copy(test::kProgramFolder, program.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    c.spoil(program.path());
    const flk::test::TempFolder inbox;
    const flk::test::TempFolder protocols;
    writeArchive(inbox.path(), sampleOptions(1));
    RunningProgram batch({"--batch", inbox.path().string(), protocols.path().string()},
                         program.path());
    EXPECT_EQ(batch.finish(), 2) << c.what;
    // Beyond the exit code, the batch must not have begun: no line is printed, not even a summary,
    // and no protocol is written.
    EXPECT_TRUE(batch.lines().empty()) << c.what;
    EXPECT_TRUE(fs::is_empty(protocols.path())) << c.what;
  }
}

TEST(ConsoleBatch, WatchChecksAnArchiveCopiedInOnceItIsCompleteAndEndsOnTerm) {
  const flk::test::TempFolder inbox;
  const flk::test::TempFolder outbox;
  const flk::test::TempFolder protocols;
  const fs::path first = writeArchive(inbox.path(), sampleOptions(1));
  // Prepared outside the watched folder, so the program cannot see it before the slow copy begins.
  const fs::path later = writeArchive(outbox.path(), sampleOptions(2, {"wrong-sum"}));

  RunningProgram program(
      {"--batch", inbox.path().string(), protocols.path().string(), "--watch", "--jobs", "2"});
  // Waiting for this line first fixes the order: the second archive starts to arrive only after
  // the first is done.
  const auto firstLine = program.readLine(60s);
  ASSERT_TRUE(firstLine);
  EXPECT_EQ(*firstLine, first.string() + "\tПроверка успешно пройдена\t0");

  // Copied in slowly, in pieces, as over a network: it is checked only once it is whole.
  const std::string bytes = flk::test::readFile(later);
  const fs::path arriving = inbox / "sub" / later.filename();
  fs::create_directories(arriving.parent_path());
  std::FILE* file = std::fopen(arriving.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  // Rounded up so that four pieces cover the file: 1000 bytes give pieces of 251, 251, 251 and
  // 247.
  const std::size_t piece = bytes.size() / 4 + 1;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    std::fwrite(bytes.data() + at, 1, std::min(piece, bytes.size() - at), file);
    // Without the flush the bytes could sit in the stream's buffer, and the watcher would not see
    // the file grow.
    std::fflush(file);
    std::this_thread::sleep_for(300ms);
  }
  std::fclose(file);

  const auto secondLine = program.readLine(60s);
  ASSERT_TRUE(secondLine);
  // The subfolder did not exist when the watch began, so this also shows that new subfolders are
  // looked into.
  EXPECT_EQ(secondLine->substr(0, secondLine->find('\t')), arriving.string());
  EXPECT_NE(secondLine->find("Проверка завершилась с ошибками"), std::string::npos);
  EXPECT_TRUE(fs::exists(protocols / "sub" / "HM090001T09_250302.xls"));

  // Further looks find nothing new; the end request ends the watch.
  EXPECT_FALSE(program.readLine(2500ms));
  // The signal has to come before finish, which reads until the output ends.
  program.signal(SIGTERM);
  // The program handles the signal and exits by itself, so the code tells of the failed archive; a
  // process killed by a signal would give -1.
  EXPECT_EQ(program.finish(), 1);
  EXPECT_EQ(test::archiveLines(program.lines()).size(), 2u);
  EXPECT_EQ(program.lines().back(), "Проверено архивов: 2, успешно: 1, с ошибками: 1");
}

// The protocol files of one archive in the result folder: ".pdf", ".xls" or both, by their
// extension.
std::set<std::string> resultKinds(const fs::path& folder, const std::string& archiveName) {
  std::set<std::string> kinds;
  for (const char* kind : {".pdf", ".xls"}) {
    if (fs::exists(folder / (archiveName + kind))) {
      kinds.insert(kind);
    }
  }
  return kinds;
}

TEST(ConsoleBatch, EveryKindFromBothSendersGetsOneResultAndKindsNarrowIt) {
  const flk::test::TempFolder inbox;
  std::vector<std::string> archiveNames;
  int packet = 0;
  for (const char* kind : {"H", "T", "C", "DP", "DO", "DV"}) {
    // Six kinds from two senders make 12 archives with packets 1 to 12. The kind at position k
    // takes the indexes 2k and 2k + 1 in archiveNames.
    for (const auto& [type, sender] : {std::pair{'M', "090001"}, std::pair{'S', "009001"}}) {
      auto options = sampleOptions(++packet);
      options.kind = kind;
      options.senderType = type;
      options.sender = sender;
      const fs::path archive = writeArchive(inbox.path(), options);
      archiveNames.push_back(archive.stem().string());
    }
  }
  // The extension in any letter case; names that fail the archive-name check are left out.
  fs::rename(inbox / (archiveNames[2] + ".OMS"), inbox / (archiveNames[2] + ".oms"));
  // Each name breaks the rule in one way: a lower-case prefix, a further extension, an unlisted
  // prefix, no prefix, another extension. If one were checked, the counts below would no longer
  // match.
  for (const char* other : {"hm090001T09_250399.OMS", "HM090001T09_250399.OMS.bak",
                            "FM090001T09_250301.OMS", "notes.OMS", "HM090001T09_250398.zip"}) {
    flk::test::writeFile(inbox / other, "x");
  }

  const flk::test::TempFolder protocols;
  RunningProgram every({"--batch", inbox.path().string(), protocols.path().string()});
  every.finish();
  EXPECT_EQ(test::archiveLines(every.lines()).size(), archiveNames.size());
  EXPECT_EQ(test::treeFiles(protocols.path()).size(), archiveNames.size());
  for (const auto& name : archiveNames) {
    // Exactly one kind of protocol per archive, whichever it is; the result of the check does not
    // matter here.
    EXPECT_EQ(resultKinds(protocols.path(), name).size(), 1u) << name;
  }

  const flk::test::TempFolder narrowed;
  RunningProgram some(
      {"--batch", inbox.path().string(), narrowed.path().string(), "--kinds", "C,DV"});
  some.finish();
  std::set<std::string> checked;
  for (const auto& [path, line] : test::archiveLines(some.lines())) {
    checked.insert(fs::path(path).stem().string());
  }
  // C is third in the list of kinds and DV sixth, so their archives have the indexes 4, 5 and 10,
  // 11.
  EXPECT_EQ(checked, (std::set<std::string>{archiveNames[4], archiveNames[5], archiveNames[10],
                                            archiveNames[11]}));
}

TEST(ConsoleBatch, ANewResultRemovesTheOtherKindOfAnEarlierOne) {
  const flk::test::TempFolder inbox;
  const flk::test::TempFolder protocols;
  // Each call checks an archive of the same name with other faults. The inbox is emptied in
  // between while the protocols stay, so every run meets the result of the one before.
  const auto check = [&](std::set<std::string> faults) {
    fs::remove_all(inbox.path());
    writeArchive(inbox.path(), sampleOptions(1, std::move(faults)));
    RunningProgram program({"--batch", inbox.path().string(), protocols.path().string()});
    program.finish();
    return resultKinds(protocols.path(), "HM090001T09_250301");
  };
  using Kinds = std::set<std::string>;
  // Clean, faulty and clean again covers both directions: .xls must replace .pdf, and .pdf must
  // replace .xls.
  EXPECT_EQ(check({}), Kinds{".pdf"});
  EXPECT_EQ(check({"wrong-sum"}), Kinds{".xls"});
  EXPECT_EQ(check({}), Kinds{".pdf"});
}

TEST(ConsoleBatch, ArchivesOfOneNameInDifferentSubfoldersKeepTheirOwnResults) {
  const flk::test::TempFolder inbox;
  const flk::test::TempFolder protocols;
  // All three are packet 1 and share one file name; only the subfolder and the planted faults
  // differ.
  writeArchive(inbox / "monday", sampleOptions(1));
  writeArchive(inbox / "tuesday", sampleOptions(1, {"wrong-sum"}));
  writeArchive(inbox / "tuesday" / "late", sampleOptions(1, {"unknown-code"}));
  RunningProgram program({"--batch", inbox.path().string(), protocols.path().string()});
  EXPECT_EQ(program.finish(), 1);
  EXPECT_EQ(test::archiveLines(program.lines()).size(), 3u);
  EXPECT_EQ(resultKinds(protocols / "monday", "HM090001T09_250301"), std::set<std::string>{".pdf"});
  EXPECT_EQ(resultKinds(protocols / "tuesday", "HM090001T09_250301"),
            std::set<std::string>{".xls"});
  EXPECT_EQ(resultKinds(protocols / "tuesday" / "late", "HM090001T09_250301"),
            std::set<std::string>{".xls"});
  // Both failed, but on different faults, so equal contents would mean that one result had taken
  // the place of the other.
  EXPECT_NE(test::treeFiles(protocols.path()).at("tuesday/HM090001T09_250301.xls"),
            test::treeFiles(protocols.path()).at("tuesday/late/HM090001T09_250301.xls"));
}

// Runs the batch in a mount namespace of its own in which the result folder R is what the script
// makes of it; nothing when the machine allows no such namespace. Once the batch has ended, the
// output's last lines name what the folder holds ("left: ...") and the earlier result
// ("earlier: ...").
std::optional<RunningProgram> batchInOwnMounts(const fs::path& inbox, const fs::path& protocols,
                                               const std::string& script) {
  // Tried out with a harmless command first: -r maps the user to root inside a new user namespace,
  // which permits mounting, and -m gives it mounts of its own.
  if (std::system("unshare -rm true >/dev/null 2>&1") != 0) {
    return std::nullopt;
  }
  // The report is printed inside the namespace because its mounts vanish with it, and the test
  // outside would see the plain folder. tr turns each line break into a space, so the list of
  // names ends with a space.
  const std::string report =
      "echo \"left: $(ls -A \"$R\" | tr '\\n' ' ')\"; "
      "echo \"earlier: $(cat \"$R/HM090001T09_250302.xls\")\"";
  // sh -c takes the words after the script as $0 and $@, here the program and its arguments. set
  // -e ends the script if a mount fails; set +e lets it go on after the batch exits with 1, so
  // that the report is printed and the code passed on.
  const std::vector<std::string> launcher = {"unshare", "-rm", "sh", "-c",
                                             "set -e; R='" + protocols.string() + "'; " + script +
                                                 "; set +e; \"$0\" \"$@\"; code=$?; " + report +
                                                 "; exit $code"};
  return std::make_optional<RunningProgram>(
      std::vector<std::string>{"--batch", inbox.string(), protocols.string()}, test::kProgramFolder,
      launcher);
}

TEST(ConsoleBatch, AResultThatCannotBeWrittenFailsItsArchiveAndKeepsTheEarlierResult) {
  struct Case {
    const char* title;
    std::string script;  // makes the folder R unwritable, after an earlier result was put there
    std::string left;    // what the folder holds afterwards
  };
  // Named like the result of packet 2, the faulty archive, so the batch would have to replace this
  // very file.
  const std::string earlier = "printf earlier > \"$R/HM090001T09_250302.xls\"";
  // In both cases the earlier result is written after the mount, which would otherwise hide it.
  // The folder is bound onto itself so that it can be remounted read-only. In the other case head
  // runs until 64k are full and fails, and "|| true" keeps set -e from ending the script there.
  const Case cases[] = {
      {"read-only folder",
       "mount --bind \"$R\" \"$R\"; " + earlier + "; mount -o remount,bind,ro \"$R\"",
       "left: HM090001T09_250302.xls "},
      {"full file system",
       "mount -t tmpfs -o size=64k flk-full \"$R\"; " + earlier +
           "; head -c 1M /dev/zero > \"$R/fill\" 2>/dev/null || true",
       "left: HM090001T09_250302.xls fill "},
  };
  for (const auto& c : cases) {
    const flk::test::TempFolder inbox;
    const flk::test::TempFolder protocols;
    writeArchive(inbox.path(), sampleOptions(1));
    writeArchive(inbox.path(), sampleOptions(2, {"wrong-sum"}));
    auto program = batchInOwnMounts(inbox.path(), protocols.path(), c.script);
    if (!program) {
      GTEST_SKIP() << "no mount namespace on this machine";
    }
    EXPECT_EQ(program->finish(), 1) << c.title;
    const auto lines = test::archiveLines(program->lines());
    ASSERT_EQ(lines.size(), 2u) << c.title;
    for (const auto& [path, line] : lines) {
      // This includes the clean packet 1: an archive whose result cannot be written counts as
      // failed.
      EXPECT_EQ(line.state, "Проверка завершилась с ошибками") << c.title << " " << path;
    }
    const auto& printed = program->lines();
    // The script adds two lines after the batch ends, so the summary is third from the end.
    ASSERT_GE(printed.size(), 3u) << c.title;
    EXPECT_EQ(printed[printed.size() - 3], "Проверено архивов: 2, успешно: 0, с ошибками: 2")
        << c.title;
    EXPECT_EQ(printed[printed.size() - 2], c.left) << c.title;
    EXPECT_EQ(printed.back(), "earlier: earlier") << c.title;
  }
}

TEST(ConsoleBatch, WatchWaitsForAHalfCopiedArchiveAndChecksAReplacedOneAgain) {
  const flk::test::TempFolder inbox;
  const flk::test::TempFolder outbox;
  const flk::test::TempFolder protocols;
  // Both versions are packet 1 and have the same file name, so they are made in separate folders
  // and carried over as bytes.
  const std::string clean = flk::test::readFile(writeArchive(outbox / "clean", sampleOptions(1)));
  const std::string faulty =
      flk::test::readFile(writeArchive(outbox / "faulty", sampleOptions(1, {"wrong-sum"})));
  const fs::path archive = inbox / "HM090001T09_250301.OMS";

  RunningProgram program({"--batch", inbox.path().string(), protocols.path().string(), "--watch"});
  // A copy that stalls halfway stays unchanged for several looks: it waits, unchecked.
  flk::test::writeFile(archive, clean.substr(0, clean.size() / 2));
  // Silence for the whole 4 seconds is the expected result: no line, not even one for a failed
  // check.
  EXPECT_FALSE(program.readLine(4s));
  flk::test::writeFile(archive, clean);
  const auto first = program.readLine(60s);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, archive.string() + "\tПроверка успешно пройдена\t0");

  // The sender replaces the archive after its check: it is checked again.
  flk::test::writeFile(archive, faulty);
  const auto second = program.readLine(60s);
  ASSERT_TRUE(second);
  // Only the start is compared, since the number of journal rows depends on the planted fault.
  EXPECT_TRUE(second->starts_with(archive.string() + "\tПроверка завершилась с ошибками\t"))
      << *second;
  EXPECT_EQ(resultKinds(protocols.path(), "HM090001T09_250301"), std::set<std::string>{".xls"});
  program.signal(SIGTERM);
  EXPECT_EQ(program.finish(), 1);
  // One path checked twice counts as two archives. archiveLines would report the repeated path as
  // an error, so it is not used here.
  EXPECT_EQ(program.lines().back(), "Проверено архивов: 2, успешно: 1, с ошибками: 1");
}

// The worker processes the batch process started.
std::vector<pid_t> workersOf(pid_t batch) {
  std::vector<pid_t> workers;
  // The main thread's id equals the process id, hence the number appears twice in the path. The
  // file lists the children that thread started, separated by spaces; for a process that is gone
  // nothing is read and the result is empty.
  std::ifstream children("/proc/" + std::to_string(batch) + "/task/" + std::to_string(batch) +
                         "/children");
  for (pid_t child = 0; children >> child;) {
    workers.push_back(child);
  }
  return workers;
}

// True while the process runs: neither gone nor a zombie waiting for its new parent.
bool processAlive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidText;
  std::string name;
  char state = 'X';
  // The line begins like "1234 (flk) S", and reading by spaces works while the name has none. For
  // a process that is gone the file does not open, so the stream tests false.
  stat >> pidText >> name >> state;
  return stat && state != 'Z' && state != 'X';
}

// Waits until the condition holds; false when it did not within the time.
template <typename Condition>
bool waitFor(std::chrono::milliseconds time, Condition condition) {
  const auto until = std::chrono::steady_clock::now() + time;
  // The condition is tried before the clock is read, so it runs at least once even with a time of
  // zero.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) {
      return false;
    }
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// A worker checking a large registry is stopped in the middle of the check: by the death of the
// batch process, or by a hangup that reaches every process of the terminal. Either way no work
// folder with the unpacked registry is left behind.
TEST(ConsoleBatch, WorkersLeaveNoWorkFolderWhenTheBatchDiesOrTheTerminalHangsUp) {
  const flk::test::TempFolder inbox;
  auto options = sampleOptions(1);
  // The other tests use 20 records; this many keep the worker busy long enough for the signal to
  // arrive during the check.
  options.records = 100000;
  const fs::path archive = writeArchive(inbox.path(), options);
  const fs::path mainFile = archive.filename().replace_extension(".xml");
  for (const int signal : {SIGKILL, SIGHUP}) {
    const flk::test::TempFolder protocols;
    RunningProgram batch({"--batch", inbox.path().string(), protocols.path().string()});
    std::vector<pid_t> workers;
    fs::path work;
    // The work folder is named after the worker's process id. Once the unpacked main file,
    // HM090001T09_250301.xml, exists in it, the check has begun and there is something to leave
    // behind. The list of workers may still be empty at first, so that is tested before workers[0]
    // is used.
    ASSERT_TRUE(waitFor(120s, [&] {
      workers = workersOf(batch.pid());
      work =
          workers.empty() ? fs::path() : test::kProgramFolder / "tmp" / std::to_string(workers[0]);
      return !work.empty() && fs::exists(work / mainFile);
    })) << signal;
    // SIGKILL cannot be caught, so the batch has no chance to tell its workers; the worker has to
    // end and clear its folder without it.
    if (signal == SIGKILL) {
      batch.signal(SIGKILL);
      // The worker ends at once instead of finishing the check it was in.
      EXPECT_TRUE(waitFor(3s, [&] { return !processAlive(workers[0]); })) << "worker lives on";
      EXPECT_EQ(batch.finish(), -1);
    } else {
      // Goes to the whole group, so the workers get the hangup as well as the batch. The check in
      // progress must survive it for the exit code to be 0.
      batch.signalGroup(SIGHUP);
      // The batch ends as asked: the check in progress is finished, then the workers end.
      EXPECT_EQ(batch.finish(), 0);
      ASSERT_FALSE(batch.lines().empty());
      EXPECT_EQ(batch.lines().back(), "Проверено архивов: 1, успешно: 1, с ошибками: 0");
      EXPECT_TRUE(waitFor(10s, [&] { return !processAlive(workers[0]); }));
    }
    // Looked at only after the wait for the worker's end, since a live worker may still be using
    // the folder.
    EXPECT_FALSE(fs::exists(work)) << signal;
  }
}

}  // namespace
}  // namespace flk::batch
