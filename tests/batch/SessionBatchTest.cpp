/*
 * Runs BatchRun with a SessionChecker over a wired check session and generated archives, then
 * looks at the row states, the files in the protocol folder and the number of checks started. One
 * session serves the whole suite, while each test has its own checker, run and folders. What a
 * test leaves in the shared host, its log and its hook, is therefore cleared around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BatchTestSupport.h"
#include "batch/BatchRun.h"
#include "batch/SessionChecker.h"

namespace flk::batch {
namespace {

namespace fs = std::filesystem;
using test::folderFiles;
using test::sampleOptions;
using test::writeArchive;

constexpr RowState Q = RowState::Queued;
constexpr RowState P = RowState::Passed;
constexpr RowState F = RowState::Failed;

class SessionBatch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { wired = std::make_unique<test::WiredSession>(); }
  static void TearDownTestSuite() { wired.reset(); }

  void SetUp() override { wired->host().log.clear(); }
  // The hook may hold references to locals of the test that has just ended, so the next test must
  // not call it.
  void TearDown() override { wired->host().act = nullptr; }

  // Counts the start messages logged since SetUp, so the number adds up over several runs within
  // one test.
  std::size_t checksStarted() const {
    const auto& log = wired->host().log;
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), "Начало проверки."));
  }

  static std::vector<RowState> states(const BatchList& list) {
    std::vector<RowState> states;
    for (const auto& row : list.rows()) {
      states.push_back(row.state);
    }
    return states;
  }

  static inline std::unique_ptr<test::WiredSession> wired;
  // Built from the shared session, which SetUpTestSuite creates before the first fixture object.
  // The checker must stay above run, which is constructed from it.
  SessionChecker checker{wired->session()};
  BatchRun run{checker};
  flk::test::TempFolder inbox;
  flk::test::TempFolder protocols;
};

TEST_F(SessionBatch, EachOutcomeLeavesItsOneFileAndAPassedRowIsNotCheckedAgain) {
  BatchList list;
  list.addFile(writeArchive(inbox.path(), sampleOptions(1)));
  list.addFile(writeArchive(inbox.path(), sampleOptions(2, {"wrong-sum"})));
  list.addFile(writeArchive(inbox.path(), sampleOptions(3, {"extra-file"})));
  flk::test::writeFile(inbox / "HM090001T09_250304.OMS", "not a zip archive");
  list.addFile(inbox / "HM090001T09_250304.OMS");

  ASSERT_TRUE(run.run(list, protocols.path()));
  EXPECT_EQ(states(list), (std::vector{P, F, F, F}));
  std::vector<std::string> names;
  for (const auto& [name, content] : folderFiles(protocols.path())) {
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"HM090001T09_250301.pdf", "HM090001T09_250302.xls",
                                             "HM090001T09_250303.xls", "HM090001T09_250304.xls"}));
  EXPECT_EQ(checksStarted(), 4u);

  list.addFile(writeArchive(inbox / "more", sampleOptions(5)));
  ASSERT_TRUE(run.run(list, protocols.path()));
  // Four checks from the first run and one for the added archive: the failed rows are not checked
  // again either, and they keep their state.
  EXPECT_EQ(checksStarted(), 5u);
  EXPECT_EQ(states(list), (std::vector{P, F, F, F, P}));
}

TEST_F(SessionBatch, StopDuringTheThirdOfFiveQueuedRows) {
  BatchList list;
  for (int packet = 1; packet <= 5; ++packet) {
    list.addFile(writeArchive(inbox.path(), sampleOptions(packet)));
  }
  // The stop comes from the face while the third archive is being checked.
  shell::CheckSession& session = wired->session();
  wired->host().act = [&] {
    if (session.state().archiveName == "HM090001T09_250303") {
      run.stop();
    }
  };
  ASSERT_TRUE(run.run(list, protocols.path()));
  // The interrupted third row ends as failed and has its workbook, the rows behind it stay queued,
  // and run still returns true.
  EXPECT_EQ(states(list), (std::vector{P, P, F, Q, Q}));
  EXPECT_EQ(checksStarted(), 3u);
  const auto files = folderFiles(protocols.path());
  std::vector<std::string> names;
  for (const auto& [name, content] : files) {
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"HM090001T09_250301.pdf", "HM090001T09_250302.pdf",
                                             "HM090001T09_250303.xls"}));
  ASSERT_FALSE(session.journal().empty());
  EXPECT_EQ(session.journal().rows().back().colCOMMENT, "Проверка прервана");
}

TEST_F(SessionBatch, AStopJustBeforeACheckStartsStillEndsThatCheck) {
  BatchList list;
  for (int packet = 1; packet <= 3; ++packet) {
    list.addFile(writeArchive(inbox.path(), sampleOptions(packet)));
  }
  // Row 1 is the second archive. The stop arrives when its state is announced, before its check is
  // under way, and must not be lost when the check begins: the row fails with a single journal row
  // and the third stays queued.
  ASSERT_TRUE(run.run(list, protocols.path(), [&](std::size_t row, RowState state) {
    if (row == 1 && state == RowState::Checking) {
      run.stop();
    }
  }));
  EXPECT_EQ(states(list), (std::vector{P, F, Q}));
  EXPECT_TRUE(fs::exists(protocols / "HM090001T09_250302.xls"));
  EXPECT_EQ(wired->session().journal().size(), 1u);
}

TEST_F(SessionBatch, AMissingProtocolFolderDoesNothing) {
  BatchList list;
  list.addFile(writeArchive(inbox.path(), sampleOptions(1)));
  EXPECT_FALSE(run.run(list, protocols / "missing"));
  EXPECT_EQ(states(list), (std::vector{Q}));
  EXPECT_EQ(checksStarted(), 0u);
  // The missing folder is not created either, and the row stays queued for a later run.
  EXPECT_TRUE(fs::is_empty(protocols.path()));
}

}  // namespace
}  // namespace flk::batch
