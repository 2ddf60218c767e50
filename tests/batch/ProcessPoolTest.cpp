/*
 * Drives ProcessPool and runConsoleBatch with real child processes: small bash scripts that speak
 * the worker's protocol in place of a real checker. The script reads paths ended by a NUL and
 * answers with a line of two numbers, and the path itself decides which answer it gives. The pool
 * tests submit archives directly and collect the results with waitForAnswers. The batch tests fill
 * an inbox folder and go through runOverShellWorkers, which gathers the exit code, the output
 * lines and the error text for comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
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

// Gives up after 100 rounds of wait(100ms), so a lost answer gives a short vector instead of a
// hang. Callers therefore assert the size before they look at an element.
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
  // Submitting does not queue: with no idle worker the archive is refused and stays with the
  // caller.
  EXPECT_FALSE(pool.submit("HM2.OMS"));  // the only worker is busy
  auto finished = waitForAnswers(pool, 1);
  ASSERT_EQ(finished.size(), 1u);
  ASSERT_TRUE(finished[0].outcome);
  EXPECT_TRUE(finished[0].outcome->passed());

  ASSERT_TRUE(pool.submit("HMcrash.OMS"));
  finished = waitForAnswers(pool, 1);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].archive, "HMcrash.OMS");
  // An empty outcome marks a check that got no answer, while the archive name still tells which
  // check was lost.
  EXPECT_FALSE(finished[0].outcome);

  // The replacement has to start before it can take an archive. Its progress is seen through wait,
  // whose results can be dropped here because no check is outstanding.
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
  // The shell exits before it writes "ready", so neither of the two requested workers counts as
  // started.
  ProcessPool pool({"/bin/bash", {"-c", "exit 3"}});
  EXPECT_EQ(pool.start(2), 0u);
  EXPECT_EQ(pool.liveWorkers(), 0u);
}

// Runs the console batch over the shell worker; its exit code, output and error lines.
struct BatchOutcome {
  int code = -1;
  // With several workers the order of the lines depends on which check ends first. A multiset
  // ignores that order but still notices a line printed twice.
  std::multiset<std::string> lines;
  std::string errors;
};

BatchOutcome runOverShellWorkers(const ConsoleBatchOptions& options,
                                 const WorkerCommand& worker = kShellWorker) {
  ProcessPool pool(worker);
  std::ostringstream out;
  std::ostringstream err;
  const std::atomic<bool> endRequested{false};
  BatchOutcome outcome;
  // The pool is handed over without a call to start; the number of workers is left to the batch
  // and its jobs option.
  outcome.code = runConsoleBatch(options, pool, out, err, endRequested);
  std::istringstream read(out.str());
  for (std::string line; std::getline(read, line);) {
    outcome.lines.insert(line);
  }
  outcome.errors = err.str();
  return outcome;
}

void writeArchives(const fs::path& folder, const std::vector<std::string>& names) {
  for (const auto& name : names) {
    // A name may hold subfolders, which must exist before the file is written. The content does
    // not matter, since the shell worker looks at the path alone.
    fs::create_directories((folder / name).parent_path());
    flk::test::writeFile(folder / name, "x");
  }
}

// Six files go in and four are checked: the name with a lower-case "hm" and the short "HMok" get
// no line and no place in the totals. The script matches the whole path, so the folder names
// "fail" and "crash" choose the outcome.
TEST(ConsoleBatchOverWorkers, OneLinePerArchiveAndALostCheckLeavesAWorkbookThatSaysSo) {
  const flk::test::TempFolder inbox;
  const flk::test::TempFolder protocols;
  writeArchives(inbox.path(), {"HM090001T09_250301.OMS", "fail/HM090001T09_250302.OMS",
                               "crash/HM090001T09_250303.OMS", "hm090001T09_250304.OMS",
                               "tab\there/HM090001T09_250305.OMS", "HMok.OMS"});
  // A certificate of an earlier check of the archive whose worker dies now.
  fs::create_directories(protocols / "crash");
  flk::test::writeFile(protocols / "crash/HM090001T09_250303.pdf", "old");
  ConsoleBatchOptions options;
  options.folder = inbox.path();
  options.resultFolder = protocols.path();
  options.jobs = 2;
  const BatchOutcome outcome = runOverShellWorkers(options);
  EXPECT_EQ(outcome.code, kBatchFindings);
  // The lost check counts as failed with one row, which makes two failures beside the two passes.
  // The tab in a folder name is printed as a backslash and a t, so the line still splits into
  // three fields at its tabs.
  const std::multiset<std::string> expected = {
      (inbox / "HM090001T09_250301.OMS").string() + "\tПроверка успешно пройдена\t0",
      (inbox / "fail/HM090001T09_250302.OMS").string() + "\tПроверка завершилась с ошибками\t2",
      (inbox / "crash/HM090001T09_250303.OMS").string() + "\tПроверка завершилась с ошибками\t1",
      inbox.path().string() + "/tab\\there/HM090001T09_250305.OMS\tПроверка успешно пройдена\t0",
      "Проверено архивов: 4, успешно: 2, с ошибками: 2",
  };
  EXPECT_EQ(outcome.lines, expected);
  EXPECT_TRUE(fs::exists(protocols / "crash/HM090001T09_250303.xls"));
  EXPECT_FALSE(fs::exists(protocols / "crash/HM090001T09_250303.pdf"));
}

TEST(ConsoleBatchOverWorkers, NoMoreWorkersStartThanThereAreArchives) {
  const flk::test::TempFolder inbox;
  const flk::test::TempFolder protocols;
  writeArchives(inbox.path(), {"HM090001T09_250301.OMS", "HM090001T09_250302.OMS"});
  const fs::path starts = protocols / "starts";
  // Every worker appends its process number as one line before it runs the usual script, so the
  // newlines in the file count the starts: two for two archives, although eight jobs are allowed.
  const WorkerCommand countedWorker{
      "/bin/bash", {"-c", "echo $$ >> '" + starts.string() + "'; " + kShellWorker.arguments[1]}};
  ConsoleBatchOptions options;
  options.folder = inbox.path();
  options.resultFolder = protocols.path();
  options.jobs = 8;
  EXPECT_EQ(runOverShellWorkers(options, countedWorker).code, kBatchPassed);
  const std::string started = flk::test::readFile(starts);
  EXPECT_EQ(std::count(started.begin(), started.end(), '\n'), 2) << started;
}

TEST(ConsoleBatchOverWorkers, OfTwoArchivesWhoseProtocolsWouldShareANameTheLaterIsRefused) {
  const flk::test::TempFolder inbox;
  const flk::test::TempFolder protocols;
  // The names differ only in the case of the extension, so both protocols would be called
  // HM090001T09_250301. The refused archive gets no output line; it appears in the total of
  // unchecked ones and on the error stream, and turns the exit code into findings although the
  // checked archive passed.
  writeArchives(inbox.path(), {"HM090001T09_250301.OMS", "HM090001T09_250301.oms"});
  ConsoleBatchOptions options;
  options.folder = inbox.path();
  options.resultFolder = protocols.path();
  const BatchOutcome outcome = runOverShellWorkers(options);
  EXPECT_EQ(outcome.code, kBatchFindings);
  const std::multiset<std::string> expected = {
      (inbox / "HM090001T09_250301.OMS").string() + "\tПроверка успешно пройдена\t0",
      "Проверено архивов: 1, успешно: 1, с ошибками: 0, не проверено: 1",
  };
  EXPECT_EQ(outcome.lines, expected);
  EXPECT_NE(outcome.errors.find((inbox / "HM090001T09_250301.oms").string()), std::string::npos)
      << outcome.errors;
}

TEST(ConsoleBatchOverWorkers, AnEndRequestBeforeTheFirstArchiveLeavesThemAllUnchecked) {
  const flk::test::TempFolder inbox;
  const flk::test::TempFolder protocols;
  flk::test::writeFile(inbox / "HM090001T09_250301.OMS", "x");
  ConsoleBatchOptions options;
  options.folder = inbox.path();
  options.resultFolder = protocols.path();
  ProcessPool pool(kShellWorker);
  std::ostringstream out;
  std::ostringstream err;
  // The flag is already up when the batch begins. An archive left unchecked gives the findings
  // code, so an ended batch is not mistaken for a passed one.
  const std::atomic<bool> endRequested{true};
  EXPECT_EQ(runConsoleBatch(options, pool, out, err, endRequested), kBatchFindings);
  EXPECT_EQ(out.str(), "Проверено архивов: 0, успешно: 0, с ошибками: 0, не проверено: 1\n");
}

}  // namespace
}  // namespace flk::batch
