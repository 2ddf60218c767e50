/*
 * Drives BatchRun with a fake checker, so that order, state changes and stopping can be tested
 * without checking real archives. Each test builds a list of small files, plants outcomes or a
 * callback in the fake, runs the batch, and then reads the row states and the files the fake was
 * handed. The fixture's list, checker and protocol folder are new for each test.
 */
#include <gtest/gtest.h>

#include "FakeChecker.h"
#include "TestFolders.h"
#include "batch/BatchRun.h"

namespace flk::batch {
namespace {

namespace fs = std::filesystem;
using test::FakeChecker;

constexpr RowState Q = RowState::Queued;
constexpr RowState P = RowState::Passed;
constexpr RowState F = RowState::Failed;

// A list of archive files that exist, named a.OMS, b.OMS, ...
class BatchRunTest : public ::testing::Test {
 protected:
  BatchList listOf(std::size_t count) {
    BatchList list;
    for (std::size_t i = 0; i < count; ++i) {
      const fs::path file = inbox / (std::string(1, static_cast<char>('a' + i)) + ".OMS");
      // The file has to exist before addFile, which refuses a missing one.
      flk::test::writeFile(file, "x");
      EXPECT_TRUE(list.addFile(file));
    }
    return list;
  }

  static std::vector<RowState> states(const BatchList& list) {
    std::vector<RowState> states;
    for (const auto& row : list.rows()) {
      states.push_back(row.state);
    }
    return states;
  }

  flk::test::TempFolder inbox;
  flk::test::TempFolder protocols;
  FakeChecker checker;
  // Built from checker, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  BatchRun run{checker};
};

TEST_F(BatchRunTest, ChecksQueuedRowsInOrderAndMarksEachByItsOutcome) {
  BatchList list = listOf(4);
  // Two separate ways to fail: a first value other than 0, or the flag set while the first value
  // is 0. Rows without a planted outcome pass, which gives P, F, F, P.
  checker.outcomes[list[1].file] = {3, false};
  checker.outcomes[list[2].file] = {0, true};
  std::vector<std::pair<std::size_t, RowState>> seen;
  ASSERT_TRUE(run.run(list, protocols.path(),
                      [&](std::size_t row, RowState state) { seen.emplace_back(row, state); }));
  EXPECT_EQ(states(list), (std::vector{P, F, F, P}));
  // Every row is reported twice, first as Checking and then with its result, so four rows make 8
  // calls.
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_EQ(seen[0], std::make_pair(std::size_t{0}, RowState::Checking));
  EXPECT_EQ(seen[1], std::make_pair(std::size_t{0}, RowState::Passed));
}

TEST_F(BatchRunTest, RowsAlreadyCheckedAreNotCheckedAgain) {
  BatchList list = listOf(3);
  list.setState(0, P);
  list.setState(1, F);
  ASSERT_TRUE(run.run(list, protocols.path()));
  EXPECT_EQ(checker.checked, std::vector{list[2].file});
  checker.checked.clear();
  // With nothing left in the queue the run still returns true; it just hands no file to the
  // checker.
  ASSERT_TRUE(run.run(list, protocols.path()));
  EXPECT_TRUE(checker.checked.empty());
}

TEST_F(BatchRunTest, StopDuringTheThirdOfFiveRowsRequeuesTheFourthAndLeavesTheFifth) {
  BatchList list = listOf(5);
  list.setState(3, P);  // the fourth is queued again even though it was done
  list.setState(4, P);
  for (std::size_t i = 0; i < 3; ++i) {
    list.setState(i, Q);
  }
  const fs::path third = list[2].file;
  // The stop arrives from inside the check of the third row, as it would from a user while a check
  // is under way.
  checker.duringCheck = [&](const fs::path& archive) {
    if (archive == third) {
      run.stop();
    }
  };
  ASSERT_TRUE(run.run(list, protocols.path()));
  // The interrupted row ends as Failed though no outcome was planted for it, the next goes from
  // Passed back to Queued, and the last keeps its state.
  EXPECT_EQ(states(list), (std::vector{P, P, F, Q, P}));
  EXPECT_EQ(checker.checked.size(), 3u);
}

TEST_F(BatchRunTest, AMissingOrEmptyProtocolFolderDoesNothing) {
  for (const fs::path& folder : {protocols / "missing", fs::path()}) {
    BatchList list = listOf(2);
    // The folder is tested before any row is touched: run returns false, both rows stay queued and
    // the checker is not called.
    EXPECT_FALSE(run.run(list, folder));
    EXPECT_EQ(states(list), (std::vector{Q, Q}));
    EXPECT_TRUE(checker.checked.empty());
  }
}

TEST_F(BatchRunTest, AStopBeforeTheRunIsForgottenWhenItStarts) {
  BatchList list = listOf(2);
  run.stop();
  // With the fake's own flag cleared, only a stop remembered by the run could keep the rows from
  // passing.
  checker.cancelled = false;
  ASSERT_TRUE(run.run(list, protocols.path()));
  EXPECT_EQ(states(list), (std::vector{P, P}));
}

}  // namespace
}  // namespace flk::batch
