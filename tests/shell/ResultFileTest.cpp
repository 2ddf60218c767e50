/*
 * Checks that results are written through temporary files which do not pile up. A writer that
 * throws has its file removed at once, while files orphaned by an ended process are swept by the
 * next console check in that folder. Ownership is read from the name: result, host, process
 * number, then .part.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestFolders.h"
#include "platform/LocalProcesses.h"
#include "shell/ConsoleCheck.h"
#include "shell/RecordingHost.h"
#include "shell/ResultFile.h"

namespace flk::shell {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The number of a process that has ended.
pid_t endedProcess() {
  // The child leaves through _exit so that it runs none of the test program's exit handlers.
  // Waiting reaps it; an unreaped child would still count as an existing process.
  const pid_t child = fork();
  if (child == 0) {
    _exit(0);
  }
  waitpid(child, nullptr, 0);
  return child;
}

TEST(ResultFile, WriterThatThrowsLeavesNoTemporaryFile) {
  const test::TempFolder folder;
  const auto target = folder / "HM010001T09001_240101.log";
  EXPECT_THROW(replaceResultFile(target,
                                 [](const fs::path& file) -> bool {
                                   test::writeFile(file, "half a journal");
                                   throw std::runtime_error("no memory");
                                 }),
               std::runtime_error);
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(ResultFile, TemporaryResultsOfDeadProcessesGoAtTheNextConsoleCheck) {
  const test::TempFolder program;
  const test::TempFolder inbox;
  const std::string host = platform::hostName();
  const std::string dead = std::to_string(endedProcess());
  // The parent process is still running and is not the process doing the cleanup.
  const std::string alive = std::to_string(getppid());
  const std::vector<std::string> staying = {
      "HM1.log." + host + "." + alive + ".part",  // still being written
      "HM2.log.other-machine." + dead + ".part",  // another machine's process
      "notes.part",
      "bad_name.OMS",
      "bad_name.log",
  };
  for (const auto& name : staying) {
    test::writeFile(inbox / name, "x");
  }
  test::writeFile(inbox / ("HM3.log." + host + "." + dead + ".part"), "half a journal");
  test::writeFile(inbox / ("HM4.pdf." + host + "." + dead + ".part"), "half a PDF");
  RecordingHost recorder;
  CheckSession session(recorder, program.path(), true);
  EXPECT_EQ(RunConsoleCheck(session, {(inbox / "bad_name.OMS").string(), "/cons"}), kExitChecked);
  // The check rewrites bad_name.log under the same name, so the list of names does not change.
  auto expected = staying;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(namesIn(inbox.path()), expected);
}

}  // namespace
}  // namespace flk::shell
