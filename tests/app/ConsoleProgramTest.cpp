#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
#include "platform/LocalProcesses.h"
#include "shell/ArchiveUnpacker.h"
#include "shell/ExitCode.h"

namespace {

const std::filesystem::path kProgramFolder = FLK_PROGRAM_DIR;

struct Run {
  std::string out;
  int status = -1;
};

// Runs the real program and collects its standard output (and its standard error when asked).
Run runProgram(const std::filesystem::path& program, const std::string& arguments,
               bool withErrors = false) {
  const std::string command =
      "'" + program.string() + "' " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
  Run run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  char buffer[4096];
  while (const auto size = fread(buffer, 1, sizeof buffer, pipe)) {
    run.out.append(buffer, size);
  }
  run.status = pclose(pipe);
  return run;
}

int exitCode(const Run& run) {
  return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
}

// Starts the real program without waiting for it; its output is discarded.
pid_t startProgram(const std::filesystem::path& program,
                   const std::vector<std::string>& arguments) {
  std::vector<std::string> texts{program.string()};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& text : texts) {
    argv.push_back(text.data());
  }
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
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < until) {
    if (condition()) {
      return true;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

// A registry whose check finds a great many rows: its first case repeats an unexpected element.
std::filesystem::path archiveWithManyFindings(const std::filesystem::path& folder) {
  flk::gen::RegistryOptions options;
  options.records = 200;
  options.faults.insert("unknown-element");
  const auto written = flk::gen::writeSampleArchive(folder / "gen", options);
  const auto unpacked = folder / "unpacked";
  std::filesystem::create_directories(unpacked);
  flk::shell::UnpackError error;
  EXPECT_TRUE(flk::shell::unpackArchive(written.archive, unpacked, error)) << error.text;
  std::vector<flk::test::ZipEntry> entries;
  for (const auto& name : written.entries) {
    std::string content = flk::test::readFile(unpacked / name);
    if (name == written.mainFile) {
      const auto start = content.find("<EXTRA_INFO");
      const auto end = content.find("</EXTRA_INFO>", start) + std::string("</EXTRA_INFO>").size();
      std::string repeated;
      for (int i = 0; i < 60000; ++i) {
        repeated += content.substr(start, end - start);
      }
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
  EXPECT_NE(
      report.out.find("\nпроверка\t003K.00.0170\tQ016\t003K\t1\t1\tZL_LIST/SCHET/SANK_EKMP\n"),
      std::string::npos);
  EXPECT_NE(report.out.find("\nпроверка\t001F.00.0010\tQ015\t001F\t1\t0\t"), std::string::npos);
  EXPECT_NE(report.out.find("\nвне перечней\t006F.62.0010\t"), std::string::npos);

  const auto refused = runProgram(program(), "--checks --period 2025");
  EXPECT_EQ(exitCode(refused), flk::shell::kExitBadCommandLine);
}

TEST_F(CopiedProgram, BadArchiveNameLeavesALogBesideTheArchive) {
  flk::test::writeFile(inbox / "registry.OMS", "x");
  const auto run = runProgram(program(), "'" + (inbox / "registry.OMS").string() + "' /CONS");
  EXPECT_NE(run.out.find("Начало проверки.\nНедопустимое имя файла\nПроверка закончена. Найдено "
                         "ошибок: 1\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(flk::test::readFile(inbox / "registry.log"),
            "1\t\t\t\t\t\t\t\t9008\tНедопустимое имя файла\n");
  EXPECT_TRUE(!std::filesystem::exists(folder / "tmp") ||
              std::filesystem::is_empty(folder / "tmp"));
}

TEST_F(CopiedProgram, MissingOrEmptyBooksRefuseTheStartNamingEveryFile) {
  std::filesystem::remove(folder / "nsi" / "V009.XML");
  std::filesystem::remove(folder / "nsi" / "T017.xml");
  flk::test::writeFile(folder / "nsi" / "V002-1549_2018_01_15_01_15.XML",
                       "<packet><zglv><version>1.0</version></zglv></packet>");
  const std::string archive = (folder / "samples" / "HM090001T09_250301.OMS").string();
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
  EXPECT_EQ(run.out.find("Справочник T004 ", at + said.size()), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Справочник Q016 (Q016*.xml) не найден"), std::string::npos) << run.out;
}

TEST_F(CopiedProgram, OutOfDateProgramRefusesTheCheck) {
  flk::test::writeFile(folder / "release", "99.0.0.0\n");
  flk::test::writeFile(inbox / "registry.OMS", "x");
  const auto run = runProgram(program(), "'" + (inbox / "registry.OMS").string() + "' /cons");
  EXPECT_NE(run.out.find("Программа не обновлена"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Начало проверки."), std::string::npos) << run.out;
  EXPECT_EQ(flk::test::readFile(inbox / "registry.log"),
            "1\t\t\t\t\t\t\t\t0\tПрограмма не обновлена\n");
}

TEST_F(CopiedProgram, ChecksStartedTogetherEachGetTheirAnswer) {
  flk::test::writeFile(inbox / "registry.OMS", "x");
  constexpr int kStarts = 12;
  std::vector<FILE*> pipes;
  for (int i = 0; i < kStarts; ++i) {
    const auto result = inbox / std::to_string(i);
    std::filesystem::create_directory(result);
    const std::string command = "'" + program().string() + "' '" +
                                (inbox / "registry.OMS").string() + "' '" + result.string() +
                                "' -cons 2>&1";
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
      {"mail switch without its address", archive + " /cons --mail",
       flk::shell::kExitBadCommandLine},
      {"console switch in the address's place", archive + " --mail -cons",
       flk::shell::kExitBadCommandLine},
  };
  std::filesystem::create_directory(inbox / "HM010001T09_250302.OMS");
  for (const auto& c : cases) {
    EXPECT_EQ(exitCode(runProgram(program(), c.arguments)), c.code) << c.title;
  }
  EXPECT_FALSE(std::filesystem::exists("-cons.log"));
  EXPECT_FALSE(std::filesystem::exists(inbox / "HM010001T09_250301.log"));

  flk::test::writeFile(folder / "release", "99.0.0.0\n");
  EXPECT_EQ(exitCode(runProgram(program(), archive + " /cons")), flk::shell::kExitStartupRefused);
  std::filesystem::remove(folder / "updateFLK");
  EXPECT_EQ(exitCode(runProgram(program(), archive + " /cons")), flk::shell::kExitStartupRefused);
}

// Names in the folder that end in ".part": results being written.
std::vector<std::string> partsIn(const std::filesystem::path& folder) {
  std::vector<std::string> parts;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".part")) {
      parts.push_back(name);
    }
  }
  return parts;
}

TEST_F(CopiedProgram, KillWhileTheResultIsWrittenKeepsThePreviousResult) {
  const auto archive = archiveWithManyFindings(inbox.path());
  const auto log = inbox / (archive.stem().string() + ".log");
  // The whole log of this check, for comparison.
  flk::test::TempFolder reference;
  ASSERT_EQ(exitCode(runProgram(
                program(), "'" + archive.string() + "' '" + reference.path().string() + "' -cons")),
            flk::shell::kExitChecked);
  const std::string whole = flk::test::readFile(reference / log.filename().string());
  ASSERT_GT(whole.size(), 1000000U);

  const std::string earlier = "earlier log\n";
  // Asked to end, the program removes its unfinished result; killed outright, it cannot, and the
  // next check in the folder does.
  for (const int signal : {SIGTERM, SIGKILL}) {
    flk::test::writeFile(log, earlier);
    const pid_t pid = startProgram(program(), {archive.string(), "/cons"});
    const bool writing = waitWhileRunning(pid, [&] { return !partsIn(inbox.path()).empty(); });
    kill(pid, signal);
    waitpid(pid, nullptr, 0);
    EXPECT_TRUE(writing) << "the program ended before its result was seen";
    const std::string left = flk::test::readFile(log);
    EXPECT_TRUE(left == earlier || left == whole) << left.size() << " bytes of " << whole.size();
    if (signal == SIGTERM) {
      EXPECT_EQ(partsIn(inbox.path()), std::vector<std::string>{}) << signal;
    }
  }
  flk::test::writeFile(inbox / "registry.OMS", "x");
  runProgram(program(), "'" + (inbox / "registry.OMS").string() + "' /cons");
  EXPECT_EQ(partsIn(inbox.path()), std::vector<std::string>{});
}

TEST_F(CopiedProgram, ClosedOutputEndsTheCheckAndRemovesItsFiles) {
  const auto archive = archiveWithManyFindings(inbox.path());
  // The reader stops at the header of the first registry file, when the registry is unpacked and
  // the findings are still to come, as "| head" does at its last line.
  const std::string command = "bash -c \"'" + program().string() + "' '" + archive.string() +
                              "' /cons 2>/dev/null | grep -m 1 ^FILENAME >/dev/null; "
                              "exit \\${PIPESTATUS[0]}\"";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGPIPE) << status;
  EXPECT_TRUE(!std::filesystem::exists(folder / "tmp") ||
              std::filesystem::is_empty(folder / "tmp"));
  EXPECT_EQ(partsIn(inbox.path()), std::vector<std::string>{});
}

TEST_F(CopiedProgram, InterruptedCheckRemovesTheUnpackedRegistry) {
  const auto archive = archiveWithManyFindings(inbox.path());
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGPIPE}) {
    const pid_t pid = startProgram(program(), {archive.string(), "/cons"});
    const auto work = folder / "tmp" / std::to_string(pid);
    ASSERT_TRUE(waitWhileRunning(pid, [&] {
      std::error_code ignored;
      return std::filesystem::exists(work / archive.filename().replace_extension(".xml"), ignored);
    })) << signal;
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_FALSE(std::filesystem::exists(work)) << signal;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << signal;
  }
}

// A text as one word of a shell command.
std::string quoted(const std::string& text) {
  std::string result = "'";
  for (const char c : text) {
    result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return result + "'";
}

// Every file and folder under the folder with its size, to see that nothing changed there.
std::vector<std::string> contentsOf(const std::filesystem::path& folder) {
  std::vector<std::string> contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    contents.push_back(entry.path().string() + " " +
                       (entry.is_regular_file() ? std::to_string(entry.file_size()) : "-"));
  }
  std::sort(contents.begin(), contents.end());
  return contents;
}

// Runs a shell command as a user who may not write the program folder: "nobody" when the tests
// run as root (root writes any folder whatever its permissions), the test's own user otherwise.
int runUnprivileged(const std::string& command) {
  const std::string wrapped =
      geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups sh -c " + quoted(command)
                     : command;
  const int status = std::system(wrapped.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives a folder to the unprivileged user of runUnprivileged.
void handOver(const std::filesystem::path& folder) {
  std::filesystem::permissions(folder, std::filesystem::perms::all);
  if (geteuid() == 0) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      lchown(entry.path().c_str(), 65534, 65534);
    }
    lchown(folder.c_str(), 65534, 65534);
  }
}

// Takes the owner's right to write from the folder and every folder in it, or gives it back.
void writableFolders(const std::filesystem::path& folder, bool writable) {
  const auto option =
      writable ? std::filesystem::perm_options::add : std::filesystem::perm_options::remove;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_directory()) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write, option);
    }
  }
  std::filesystem::permissions(folder, std::filesystem::perms::owner_write, option);
}

TEST_F(CopiedProgram, ReadOnlyProgramFolderChecksAndKeepsStateInTheUsersFolders) {
  const flk::test::TempFolder user;
  // The reference books in a folder the user's settings name, outside the program folder.
  std::filesystem::rename(folder / "nsi", user / "books");
  std::filesystem::create_directories(user / "config/flk");
  flk::test::writeFile(user / "config/flk/config.ini",
                       "[Folders]\nNsi=" + (user / "books").string() + "\n");
  const auto written = flk::gen::writeSampleArchive(inbox.path(), {});
  std::filesystem::create_directory(inbox / "results");
  handOver(inbox.path());
  handOver(user.path());
  writableFolders(folder.path(), false);
  const auto before = contentsOf(folder.path());

  const int code =
      runUnprivileged("XDG_CONFIG_HOME=" + quoted((user / "config").string()) +
                      " XDG_CACHE_HOME=" + quoted((user / "cache").string()) + " " +
                      quoted(program().string()) + " " + quoted(written.archive.string()) + " " +
                      quoted((inbox / "results").string()) + " -cons >/dev/null 2>&1");
  writableFolders(folder.path(), true);

  EXPECT_EQ(code, flk::shell::kExitChecked);
  EXPECT_TRUE(
      std::filesystem::exists(inbox / "results" / (written.archive.stem().string() + ".pdf")));
  EXPECT_EQ(contentsOf(folder.path()), before);
  // The update check took its turn in the user's cache, and the work folder is gone.
  const auto cache = user / "cache/flk" / flk::platform::hostName();
  EXPECT_TRUE(std::filesystem::exists(cache / "version.lock"));
  std::vector<std::string> leftInCache;
  for (const auto& entry : std::filesystem::directory_iterator(cache)) {
    leftInCache.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(leftInCache, std::vector<std::string>{"version.lock"});
}

TEST_F(CopiedProgram, MissingUpdaterEndsTheProgram) {
  std::filesystem::remove(folder / "updateFLK");
  flk::test::writeFile(inbox / "registry.OMS", "x");
  const auto run = runProgram(program(), "'" + (inbox / "registry.OMS").string() + "' /cons");
  EXPECT_EQ(run.out.find("Начало проверки."), std::string::npos) << run.out;
  EXPECT_FALSE(std::filesystem::exists(inbox / "registry.log"));
}

}  // namespace
