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
  for (const char* line : {"", "ready", "3", "3 2", "-1 0", "3  0", "x 0", "3 0 "}) {
    EXPECT_FALSE(parseWorkerReply(line)) << line;
  }
}

TEST(WorkerReply, AWorkerSaysReadyThenAnswersEveryArchiveInTurn) {
  test::FakeChecker checker;
  checker.outcomes["b.OMS"] = {4, false};
  std::istringstream archives(std::string("a.OMS\0b.OMS\0c d.OMS\0", 20));
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  EXPECT_TRUE(serveChecks(checker, "/protocols", archives, pipeEnds[1]));
  ::close(pipeEnds[1]);
  std::string answers;
  char buffer[256];
  while (const auto got = ::read(pipeEnds[0], buffer, sizeof buffer)) {
    answers.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeEnds[0]);
  EXPECT_EQ(answers, "ready\n0 0\n4 0\n0 0\n");
  EXPECT_EQ(checker.checked, (std::vector<std::filesystem::path>{"a.OMS", "b.OMS", "c d.OMS"}));
}

}  // namespace
}  // namespace flk::batch
