#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "TestFolders.h"
#include "batch/ConsoleBatch.h"
#include "batch/ProcessPool.h"

namespace flk::batch {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A worker written in the shell: ready at once, every archive passes, except that an archive
// whose name holds "crash" kills the worker and one holding "fail" has two findings.
const WorkerCommand kShellWorker{"/bin/bash", {"-c", R"(echo ready; while IFS= read -r -d '' a; do
                case "$a" in *crash*) kill -9 $$ ;; *fail*) echo "2 0" ;; *) echo "0 0" ;; esac
              done)"}};

std::vector<FinishedCheck> waitForAnswers(ProcessPool& pool, std::size_t count) {
  std::vector<FinishedCheck> finished;
  for (int round = 0; round < 100 && finished.size() < count; ++round) {
    for (auto& done : pool.wait(100ms)) {
      finished.push_back(std::move(done));
    }
  }
  return finished;
}

TEST(ProcessPool, AWorkerThatDiesDuringACheckIsReportedAndReplaced) {
  ProcessPool pool(kShellWorker);
  ASSERT_EQ(pool.start(1), 1u);
  ASSERT_TRUE(pool.submit("HM1.OMS"));
  EXPECT_FALSE(pool.submit("HM2.OMS"));  // the only worker is busy
  auto finished = waitForAnswers(pool, 1);
  ASSERT_EQ(finished.size(), 1u);
  ASSERT_TRUE(finished[0].outcome);
  EXPECT_TRUE(finished[0].outcome->passed());

  ASSERT_TRUE(pool.submit("HMcrash.OMS"));
  finished = waitForAnswers(pool, 1);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].archive, "HMcrash.OMS");
  EXPECT_FALSE(finished[0].outcome);

  for (int round = 0; round < 100 && !pool.hasIdleWorker(); ++round) {
    pool.wait(100ms);
  }
  ASSERT_TRUE(pool.submit("HMfail.OMS"));
  finished = waitForAnswers(pool, 1);
  ASSERT_EQ(finished.size(), 1u);
  ASSERT_TRUE(finished[0].outcome);
  EXPECT_EQ(finished[0].outcome->journalRows, 2u);
}

TEST(ProcessPool, WorkersThatNeverStartLeaveNoPool) {
  ProcessPool pool({"/bin/bash", {"-c", "exit 3"}});
  EXPECT_EQ(pool.start(2), 0u);
  EXPECT_EQ(pool.liveWorkers(), 0u);
}

TEST(ConsoleBatchOverWorkers, OneLinePerArchiveAndALostCheckLeavesAWorkbookThatSaysSo) {
  const flk::test::TempFolder inbox;
  const flk::test::TempFolder protocols;
  for (const char* name : {"HMok.OMS", "sub/HMfail.OMS", "HMcrash.OMS", "hmlower.OMS"}) {
    fs::create_directories((inbox / name).parent_path());
    flk::test::writeFile(inbox / name, "x");
  }
  ConsoleBatchOptions options;
  options.folder = inbox.path();
  options.resultFolder = protocols.path();
  options.jobs = 2;
  ProcessPool pool(kShellWorker);
  std::ostringstream out;
  std::ostringstream err;
  const std::atomic<bool> endRequested{false};
  EXPECT_EQ(runConsoleBatch(options, pool, out, err, endRequested), kBatchFindings);

  std::multiset<std::string> lines;
  std::istringstream read(out.str());
  for (std::string line; std::getline(read, line);) {
    lines.insert(line);
  }
  const std::multiset<std::string> expected = {
      (inbox / "HMok.OMS").string() + "\tПроверка успешно пройдена\t0",
      (inbox / "sub/HMfail.OMS").string() + "\tПроверка завершилась с ошибками\t2",
      (inbox / "HMcrash.OMS").string() + "\tПроверка завершилась с ошибками\t1",
      "Проверено архивов: 3, успешно: 1, с ошибками: 2",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(fs::exists(protocols / "HMcrash.xls"));
}

TEST(ConsoleBatchOverWorkers, AnEndRequestBeforeTheFirstArchiveLeavesThemAllUnchecked) {
  const flk::test::TempFolder inbox;
  const flk::test::TempFolder protocols;
  flk::test::writeFile(inbox / "HM1.OMS", "x");
  ConsoleBatchOptions options;
  options.folder = inbox.path();
  options.resultFolder = protocols.path();
  ProcessPool pool(kShellWorker);
  std::ostringstream out;
  std::ostringstream err;
  const std::atomic<bool> endRequested{true};
  EXPECT_EQ(runConsoleBatch(options, pool, out, err, endRequested), kBatchFindings);
  EXPECT_EQ(out.str(), "Проверено архивов: 0, успешно: 0, с ошибками: 0, не проверено: 1\n");
}

}  // namespace
}  // namespace flk::batch
