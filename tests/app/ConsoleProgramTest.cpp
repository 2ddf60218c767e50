/*
 * Copies of the real program are run from temporary folders and judged by their printed text, exit
 * code and the files they leave. Most tests call runProgram, which waits for the end and collects
 * the output. Tests that stop a check midway use startProgram with waitWhileRunning instead, on a
 * registry from archiveWithManyFindings that keeps the program busy long enough. The fixture gives
 * each test its own program folder and inbox, so a test may delete reference books or the updater
 * without harming another.
 */
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "TestFolders.h"
#include "Version.h"
#include "gen/SampleArchive.h"
#include "shell/ArchiveUnpacker.h"
#include "shell/ExitCode.h"

namespace {

const std::filesystem::path kProgramFolder = FLK_PROGRAM_DIR;

// The status is the raw one from pclose, to be read through exitCode; -1 means the pipe could not
// be opened. Comparing it with 0 directly also works, as 0 means a normal exit with code 0.
struct Run {
  std::string out;
  int status = -1;
};

// Runs the real program and collects its standard output (and its standard error when asked).
Run runProgram(const std::filesystem::path& program, const std::string& arguments,
               bool withErrors = false) {
  // Only the program path is quoted here. The arguments go to the shell as they are, so callers
  // quote their own paths.
  const std::string command =
      "'" + program.string() + "' " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
  Run run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  char buffer[4096];
  // The loop ends when fread gives nothing more. Appending by size keeps the text right although
  // the buffer has no closing zero.
  while (const auto size = fread(buffer, 1, sizeof buffer, pipe)) {
    run.out.append(buffer, size);
  }
  run.status = pclose(pipe);
  return run;
}

int exitCode(const Run& run) {
  // A program that exits with 1 gives a raw status of 256 on Linux, which becomes 1 here. An end
  // by signal gives -1.
  return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
}

// Starts the real program without waiting for it; its output is discarded.
pid_t startProgram(const std::filesystem::path& program,
                   const std::vector<std::string>& arguments) {
  std::vector<std::string> texts{program.string()};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers are taken after texts has its final size, since growing it would move the
  // strings. texts must also live until the spawn call is done.
  for (auto& text : texts) {
    argv.push_back(text.data());
  }
  // The argument list has to end with a null pointer.
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  posix_spawn(&pid, texts[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Polls until the condition holds or the process ends; true when the condition was seen first.
template <typename Condition>
bool waitWhileRunning(pid_t pid, Condition condition) {
  // The limit of two minutes keeps a hanging program from blocking the test run. It uses the
  // steady clock, which a change of the system time does not move.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < until) {
    // The condition is asked before the process is polled, so a state reached just before the end
    // still counts as seen.
    if (condition()) {
      return true;
    }
    // This also reaps the process, so its exit status cannot be fetched afterwards. The caller
    // gets the same false as for a timeout.
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      return false;
    }
    // The pause is short because the states waited for may last just a moment.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

// A registry whose check finds a great many rows: its first case repeats an unexpected element.
std::filesystem::path archiveWithManyFindings(const std::filesystem::path& folder) {
  flk::gen::RegistryOptions options;
  options.records = 200;
  options.faults.insert("unknown-element");
  // The generated archive goes to a subfolder, so the rebuilt one can have the same name directly
  // under the given folder.
  const auto written = flk::gen::writeSampleArchive(folder / "gen", options);
  const auto unpacked = folder / "unpacked";
  std::filesystem::create_directories(unpacked);
  flk::shell::UnpackError error;
  EXPECT_TRUE(flk::shell::unpackArchive(written.archive, unpacked, error)) << error.text;
  std::vector<flk::test::ZipEntry> entries;
  // The entries are repacked under their old names and in their old order; only the main file's
  // content changes.
  for (const auto& name : written.entries) {
    std::string content = flk::test::readFile(unpacked / name);
    if (name == written.mainFile) {
      const auto start = content.find("<EXTRA_INFO");
      // The search for the closing tag starts at the opening one, and its 13 characters are added
      // so that the cut includes it.
      const auto end = content.find("</EXTRA_INFO>", start) + std::string("</EXTRA_INFO>").size();
      std::string repeated;
      for (int i = 0; i < 60000; ++i) {
        repeated += content.substr(start, end - start);
      }
      // The copies take the place of the original element, so the file ends up with 60000 of them
      // at that spot.
      content.replace(start, end - start, repeated);
    }
    entries.emplace_back(name, content);
  }
  const auto archive = folder / written.archive.filename();
  flk::test::writeZip(archive, entries);
  return archive;
}

// A copy of the program folder somewhere else: it must run from there on its own.
class CopiedProgram : public ::testing::Test {
 protected:
  CopiedProgram() {
    // The target folder already exists, so the contents of the program folder land directly in it
    // and the program is at its top level.
    std::filesystem::copy(kProgramFolder, folder.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
  }
  std::filesystem::path program() const { return folder / "flk"; }

  flk::test::TempFolder folder;
  flk::test::TempFolder inbox;
};

TEST_F(CopiedProgram, PrintsItsVersion) {
  const auto run = runProgram(program(), "--version");
  EXPECT_EQ(run.out, std::string(kProgramVersion) + "\n");
  EXPECT_EQ(run.status, 0);
}

TEST_F(CopiedProgram, CoverageReportNeedsTheFundsCheckLists) {
  // The two lists are not in the copied folder yet, so the report is refused with nothing on
  // standard output.
  const auto without = runProgram(program(), "--checks --period 2025-03");
  EXPECT_EQ(without.out, "");
  EXPECT_EQ(exitCode(without), flk::shell::kExitStartupRefused);

  for (const char* file : {"Q015.xml", "Q016.xml"}) {
    std::filesystem::copy_file(std::filesystem::path(FLK_FEDERAL_DATA) / file,
                               folder / "nsi" / file);
  }
  const auto report = runProgram(program(), "--checks --period 2025-03 --format tsv");
  EXPECT_EQ(exitCode(report), flk::shell::kExitChecked);
  EXPECT_TRUE(report.out.starts_with("Вид\tИдентификатор\t")) << report.out.substr(0, 200);
  // The leading line break ties the match to the start of a row, and the tabs fix which column
  // holds which value.
  EXPECT_NE(
      report.out.find("\nпроверка\t003K.00.0170\tQ016\t003K\t1\t1\tZL_LIST/SCHET/SANK_EKMP\n"),
      std::string::npos);
  EXPECT_NE(report.out.find("\nпроверка\t001F.00.0010\tQ015\t001F\t1\t0\t"), std::string::npos);
  EXPECT_NE(report.out.find("\nвне перечней\t006F.62.0010\t"), std::string::npos);

  // A year without a month is not a period, which is a command line error and not a refused start.
  const auto refused = runProgram(program(), "--checks --period 2025");
  EXPECT_EQ(exitCode(refused), flk::shell::kExitBadCommandLine);
}

TEST_F(CopiedProgram, BadArchiveNameLeavesALogBesideTheArchive) {
  // The name breaks the naming rule and the content is not a zip, yet the name is the one finding
  // reported.
  flk::test::writeFile(inbox / "registry.OMS", "x");
  const auto run = runProgram(program(), "'" + (inbox / "registry.OMS").string() + "' /CONS");
  EXPECT_NE(run.out.find("Начало проверки.\nНедопустимое имя файла\nПроверка закончена. Найдено "
                         "ошибок: 1\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.status, 0);
  // A log row is split by tabs. Here the row number 1 is followed by seven empty columns, then the
  // code and the message.
  EXPECT_EQ(flk::test::readFile(inbox / "registry.log"),
            "1\t\t\t\t\t\t\t\t9008\tНедопустимое имя файла\n");
  // The working folder may be missing or empty; both mean that nothing of the check was left
  // behind.
  EXPECT_TRUE(!std::filesystem::exists(folder / "tmp") ||
              std::filesystem::is_empty(folder / "tmp"));
}

TEST_F(CopiedProgram, MissingOrEmptyBooksRefuseTheStartNamingEveryFile) {
  // Two books are missing and a third is there with a header but no records, so one refusal must
  // list both kinds. T017 is reported by its pattern, because its file name may vary.
  std::filesystem::remove(folder / "nsi" / "V009.XML");
  std::filesystem::remove(folder / "nsi" / "T017.xml");
  flk::test::writeFile(folder / "nsi" / "V002-1549_2018_01_15_01_15.XML",
                       "<packet><zglv><version>1.0</version></zglv></packet>");
  const std::string archive = (folder / "samples" / "HM090001T09_250301.OMS").string();
  // Standard error is merged in, so the message is found whichever stream it goes to.
  const auto run = runProgram(program(), "'" + archive + "' /cons", true);
  EXPECT_EQ(exitCode(run), flk::shell::kExitStartupRefused);
  EXPECT_NE(run.out.find("Отсутствуют справочники.: В папке " + (folder / "nsi").string() +
                         " отсутсвуют необходимые справочники\nНе найдены файлы: V009.XML, "
                         "T017*.xml\nФайлы без записей: V002-1549_2018_01_15_01_15.XML\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("Начало проверки."), std::string::npos) << run.out;
}

TEST_F(CopiedProgram, EachMissingOptionalBookIsSaidOnceAtStartUp) {
  const std::string archive = (folder / "samples" / "HM090001T09_250301.OMS").string();
  const auto run = runProgram(program(), "'" + archive + "' /cons");
  EXPECT_EQ(exitCode(run), flk::shell::kExitChecked);
  const std::string said =
      "Загрузка справочников\nСправочник T004 (T004*.xml) не найден, проверки услуг по виду "
      "диспансеризации в реестрах до мая 2018 года не выполняются\n";
  const auto at = run.out.find(said);
  ASSERT_NE(at, std::string::npos) << run.out;
  // The search resumes behind the first message, so a second mention of the book would be found.
  // The text in said also ties the first one to the loading heading.
  EXPECT_EQ(run.out.find("Справочник T004 ", at + said.size()), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Справочник Q016 (Q016*.xml) не найден"), std::string::npos) << run.out;
}

TEST_F(CopiedProgram, OutOfDateProgramRefusesTheCheck) {
  // A release file with a version above the program's own makes the program count as out of date.
  flk::test::writeFile(folder / "release", "99.0.0.0\n");
  flk::test::writeFile(inbox / "registry.OMS", "x");
  const auto run = runProgram(program(), "'" + (inbox / "registry.OMS").string() + "' /cons");
  EXPECT_NE(run.out.find("Программа не обновлена"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Начало проверки."), std::string::npos) << run.out;
  // The refusal is written to the log as well, as a row with code 0, even though no check began.
  EXPECT_EQ(flk::test::readFile(inbox / "registry.log"),
            "1\t\t\t\t\t\t\t\t0\tПрограмма не обновлена\n");
}

TEST_F(CopiedProgram, ChecksStartedTogetherEachGetTheirAnswer) {
  flk::test::writeFile(inbox / "registry.OMS", "x");
  constexpr int kStarts = 12;
  std::vector<FILE*> pipes;
  for (int i = 0; i < kStarts; ++i) {
    const auto result = inbox / std::to_string(i);
    // Separate result folders keep the runs from writing the same registry.log.
    std::filesystem::create_directory(result);
    const std::string command = "'" + program().string() + "' '" +
                                (inbox / "registry.OMS").string() + "' '" + result.string() +
                                "' -cons 2>&1";
    // popen returns at once, so all twelve programs are started before the first output is read.
    pipes.push_back(popen(command.c_str(), "r"));
  }
  for (int i = 0; i < kStarts; ++i) {
    ASSERT_NE(pipes[i], nullptr);
    std::string out;
    char buffer[4096];
    while (const auto size = fread(buffer, 1, sizeof buffer, pipes[i])) {
      out.append(buffer, size);
    }
    pclose(pipes[i]);
    EXPECT_NE(out.find("Проверка закончена. Найдено ошибок: 1"), std::string::npos) << i << out;
    EXPECT_TRUE(std::filesystem::exists(inbox / std::to_string(i) / "registry.log")) << i;
  }
}

TEST_F(CopiedProgram, ExitCodeTellsWhetherACheckLeftItsResult) {
  flk::test::writeFile(inbox / "registry.OMS", "x");
  const std::string archive = "'" + (inbox / "registry.OMS").string() + "'";
  struct ExitCase {
    const char* title;
    std::string arguments;
    int code;
  };
  const ExitCase cases[] = {
      {"check with findings", archive + " /cons", flk::shell::kExitChecked},
      {"switch alone", "-cons", flk::shell::kExitBadCommandLine},
      {"switch first", "-cons " + archive + " '" + inbox.path().string() + "'",
       flk::shell::kExitChecked},
      {"missing archive", "'" + (inbox / "HM010001T09_250301.OMS").string() + "' /cons",
       flk::shell::kExitNotChecked},
      {"folder in the archive's place",
       "'" + (inbox / "HM010001T09_250302.OMS").string() + "' /cons", flk::shell::kExitNotChecked},
  };
  // A folder with a valid archive name has to exist before the cases run, since the last of them
  // passes it as the archive.
  std::filesystem::create_directory(inbox / "HM010001T09_250302.OMS");
  for (const auto& c : cases) {
    EXPECT_EQ(exitCode(runProgram(program(), c.arguments)), c.code) << c.title;
  }
  // A lone switch must not be taken for an archive name, which would leave this log in the current
  // folder.
  EXPECT_FALSE(std::filesystem::exists("-cons.log"));
  EXPECT_FALSE(std::filesystem::exists(inbox / "HM010001T09_250301.log"));

  // This comes after the table because the release file would refuse those checks too. The updater
  // is then removed with the release file still there, and the answer stays the same.
  flk::test::writeFile(folder / "release", "99.0.0.0\n");
  EXPECT_EQ(exitCode(runProgram(program(), archive + " /cons")), flk::shell::kExitStartupRefused);
  std::filesystem::remove(folder / "updateFLK");
  EXPECT_EQ(exitCode(runProgram(program(), archive + " /cons")), flk::shell::kExitStartupRefused);
}

TEST_F(CopiedProgram, KillWhileTheResultIsWrittenKeepsThePreviousResult) {
  const auto archive = archiveWithManyFindings(inbox.path());
  const auto log = inbox / (archive.stem().string() + ".log");
  // The whole log of this check, for comparison.
  flk::test::TempFolder reference;
  // The reference result goes to another folder, so the inbox keeps just the archive as a regular
  // file. The size asserted below makes sure that writing takes long enough to be caught.
  ASSERT_EQ(exitCode(runProgram(
                program(), "'" + archive.string() + "' '" + reference.path().string() + "' -cons")),
            flk::shell::kExitChecked);
  const std::string whole = flk::test::readFile(reference / log.filename().string());
  ASSERT_GT(whole.size(), 1000000U);

  const std::string earlier = "earlier log\n";
  flk::test::writeFile(log, earlier);
  const pid_t pid = startProgram(program(), {archive.string(), "/cons"});
  const bool writing = waitWhileRunning(pid, [&] {
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(inbox.path())) {
      // The archive and the earlier log make two regular files; the generator's subfolders do not
      // count. A third file means that the new result is being written beside the old one.
      files += entry.is_regular_file() ? 1 : 0;
    }
    std::error_code ignored;
    // If the log is missing at that moment, file_size returns its error value, which differs from
    // the earlier size and so counts as writing too.
    return files > 2 || std::filesystem::file_size(log, ignored) != earlier.size();
  });
  // SIGKILL cannot be caught, so the program has no chance to tidy up. What is left depends only
  // on how it writes the result.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  EXPECT_TRUE(writing) << "the program ended before its result was seen";
  const std::string left = flk::test::readFile(log);
  // Either text is fine as long as it is complete; a log cut off partway fails the test.
  EXPECT_TRUE(left == earlier || left == whole) << left.size() << " bytes of " << whole.size();
}

TEST_F(CopiedProgram, InterruptedCheckRemovesTheUnpackedRegistry) {
  const auto archive = archiveWithManyFindings(inbox.path());
  for (const int signal : {SIGTERM, SIGINT}) {
    const pid_t pid = startProgram(program(), {archive.string(), "/cons"});
    // The program unpacks into a folder named after its process id, which is how the test can tell
    // where to look.
    const auto work = folder / "tmp" / std::to_string(pid);
    ASSERT_TRUE(waitWhileRunning(pid, [&] {
      std::error_code ignored;
      // The main file shares the archive's name, so seeing it as .xml proves that there is
      // something to remove.
      return std::filesystem::exists(work / archive.filename().replace_extension(".xml"), ignored);
    })) << signal;
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_FALSE(std::filesystem::exists(work)) << signal;
    // A caught signal ends in a normal exit with 143 for SIGTERM and 130 for SIGINT.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << signal;
  }
}

TEST_F(CopiedProgram, MissingUpdaterEndsTheProgram) {
  std::filesystem::remove(folder / "updateFLK");
  flk::test::writeFile(inbox / "registry.OMS", "x");
  const auto run = runProgram(program(), "'" + (inbox / "registry.OMS").string() + "' /cons");
  EXPECT_EQ(run.out.find("Начало проверки."), std::string::npos) << run.out;
  // Unlike an out-of-date program, one without its updater writes no log.
  EXPECT_FALSE(std::filesystem::exists(inbox / "registry.log"));
}

}  // namespace
