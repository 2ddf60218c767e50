/*
 * Forks four processes that share one program folder and lets each prepare and close its work
 * folder 300 times, so that their rounds overlap. The parent collects the exit statuses, and a
 * single failed round in a child fails the test.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "TestFolders.h"
#include "shell/CheckSession.h"
#include "shell/RecordingHost.h"

namespace flk::shell {
namespace {

// Prepares and removes its work folder again and again; exits 1 when it once could not prepare it.
[[noreturn]] void prepareAndCloseRepeatedly(const std::filesystem::path& programFolder) {
  RecordingHost host;
  CheckSession session(host, programFolder, true);
  int failures = 0;
  for (int round = 0; round < 300; ++round) {
    failures += session.clearTMP() ? 0 : 1;
    session.FormClose();
  }
  // _exit ends the child at once: the test's objects copied by the fork are not destroyed, so the
  // shared program folder stays for the others.
  _exit(failures == 0 ? 0 : 1);
}

TEST(WorkFolder, ProcessesSideBySideAlwaysGetTheirFolder) {
  const test::TempFolder program;
  std::vector<pid_t> children;
  for (int i = 0; i < 4; ++i) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      prepareAndCloseRepeatedly(program.path());
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "process " << child;
  }
}

}  // namespace
}  // namespace flk::shell
