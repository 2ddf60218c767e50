/*
 * Covers both halves of the worker protocol: the reply line as text, and the loop that reads
 * archive paths from a stream and writes its answers to a file descriptor. FakeChecker supplies
 * the outcomes and records the calls, and a pipe catches the answers.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>

#include "FakeChecker.h"
#include "TestFolders.h"
#include "batch/WorkerProtocol.h"

namespace flk::batch {
namespace {

TEST(WorkerReply, ReadsBackWhatItWritesAndRefusesAnythingElse) {
  for (const CheckOutcome outcome : {CheckOutcome{0, false}, CheckOutcome{17, true}}) {
    const auto parsed = parseWorkerReply(workerReply(outcome));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->journalRows, outcome.journalRows);
    EXPECT_EQ(parsed->error, outcome.error);
  }
  // Among the refused lines are an error flag other than 0 or 1, a negative count, a doubled space
  // and a trailing space.
  for (const char* line : {"", "ready", "3", "3 2", "-1 0", "3  0", "x 0", "3 0 "}) {
    EXPECT_FALSE(parseWorkerReply(line)) << line;
  }
}

TEST(WorkerReply, AWorkerSaysReadyThenAnswersEveryArchiveInTurnIntoItsOwnSubfolder) {
  const flk::test::TempFolder protocols;
  test::FakeChecker checker;
  checker.outcomes["/in/b.OMS"] = {4, false};
  // The length is given because the text holds NULs: 10 + 10 + 16 = 36 bytes with the ending NUL
  // of each path.
  const std::string sent("/in/a.OMS\0/in/b.OMS\0/in/x/y/c d.OMS\0", 36);
  std::istringstream archives(sent);
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  EXPECT_TRUE(serveChecks(checker, {"/in", protocols.path()}, archives, pipeEnds[1]));
  ::close(pipeEnds[1]);
  std::string answers;
  char buffer[256];
  // Read returns zero at the end only because the write end was closed above.
  while (const auto got = ::read(pipeEnds[0], buffer, sizeof buffer)) {
    answers.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeEnds[0]);
  EXPECT_EQ(answers, "ready\n0 0\n4 0\n0 0\n");
  EXPECT_EQ(checker.checked,
            (std::vector<std::filesystem::path>{"/in/a.OMS", "/in/b.OMS", "/in/x/y/c d.OMS"}));
  EXPECT_EQ(checker.protocolFolders, (std::vector<std::filesystem::path>{
                                         protocols.path(), protocols.path(), protocols / "x/y"}));
  EXPECT_TRUE(std::filesystem::is_directory(protocols / "x/y"));
}

}  // namespace
}  // namespace flk::batch
