#include "batch/ConsoleBatch.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <ostream>
#include <set>
#include <system_error>

#include "base/ErrorJournal.h"
#include "base/FileNames.h"
#include "base/JournalCode.h"
#include "batch/ArchiveFolder.h"
#include "batch/ArrivalWatch.h"
#include "batch/RowState.h"
#include "protocol/JournalWorkbook.h"

namespace flk::batch {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kWorkerGone = "Проверка прервана: процесс проверки завершился аварийно";

struct Tally {
  std::size_t passed = 0;
  std::size_t failed = 0;
};

// The archive name a check run gives the archive: its file name without the extension text.
std::string archiveNameOf(const std::filesystem::path& archive) {
  return base::removeExtensionText(archive.filename().string(), archive.extension().string());
}

// The journal of a check whose worker died: one row that says so, where the run would have put
// its journal.
CheckOutcome recordLostCheck(const std::filesystem::path& archive,
                             const std::filesystem::path& resultFolder) {
  base::ErrorJournal journal;
  base::JournalRow& row = journal.append();
  row.colN = "1";
  row.colVALUE = row.colIDCASE = row.colNUMUSL = "0";
  row.colOSHIB = base::journalCodeText(base::JournalCode::None);
  row.colCOMMENT = kWorkerGone;
  protocol::exportJournalWorkbook(journal, resultFolder / (archiveNameOf(archive) + ".xls"));
  return {journal.size(), true};
}

class Dispatcher {
 public:
  Dispatcher(const ConsoleBatchOptions& options, ProcessPool& pool, std::ostream& out)
      : options_(options), pool_(pool), out_(out) {}

  void enqueue(const std::vector<std::filesystem::path>& archives) {
    queue_.insert(queue_.end(), archives.begin(), archives.end());
  }

  // Hands queued archives to idle workers. Two archives of one name would write the same
  // protocol file, so one waits while the other is checked.
  void handOut() {
    for (auto it = queue_.begin(); it != queue_.end() && pool_.hasIdleWorker();) {
      const std::string name = archiveNameOf(*it);
      if (inProgress_.contains(name)) {
        ++it;
        continue;
      }
      pool_.submit(*it);
      inProgress_.insert(name);
      it = queue_.erase(it);
    }
  }

  void collect(std::chrono::milliseconds timeout) {
    for (const FinishedCheck& done : pool_.wait(timeout)) {
      inProgress_.erase(archiveNameOf(done.archive));
      const CheckOutcome outcome =
          done.outcome ? *done.outcome : recordLostCheck(done.archive, options_.resultFolder);
      const RowState state = outcome.passed() ? RowState::Passed : RowState::Failed;
      ++(outcome.passed() ? tally_.passed : tally_.failed);
      out_ << done.archive.string() << '\t' << stateText(state) << '\t' << outcome.journalRows
           << std::endl;
    }
  }

  bool idle() const { return queue_.empty() && pool_.busyWorkers() == 0; }
  bool busy() const { return pool_.busyWorkers() != 0; }
  std::size_t queued() const { return queue_.size(); }
  const Tally& tally() const { return tally_; }

 private:
  const ConsoleBatchOptions& options_;
  ProcessPool& pool_;
  std::ostream& out_;
  std::deque<std::filesystem::path> queue_;
  std::set<std::string> inProgress_;
  Tally tally_;
};

std::optional<std::size_t> parseCount(const std::string& text) {
  std::size_t value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (failure != std::errc() || end != text.data() + text.size() || value == 0) {
    return std::nullopt;
  }
  return value;
}

bool folderMissing(const std::filesystem::path& folder, const char* what, std::ostream& err) {
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) {
    return false;
  }
  err << what << folder.string() << std::endl;
  return true;
}

}  // namespace

std::optional<ConsoleBatchOptions> parseBatchArguments(const std::vector<std::string>& arguments,
                                                       std::size_t defaultJobs,
                                                       std::string& problem) {
  ConsoleBatchOptions options;
  options.jobs = std::max<std::size_t>(defaultJobs, 1);
  std::vector<std::string> folders;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--watch") {
      options.watch = true;
    } else if (arguments[i] == "--jobs") {
      const auto jobs = i + 1 < arguments.size() ? parseCount(arguments[++i]) : std::nullopt;
      if (!jobs) {
        problem = "--jobs ждет положительное число";
        return std::nullopt;
      }
      options.jobs = *jobs;
    } else if (arguments[i].starts_with("--")) {
      problem = "неизвестный ключ " + arguments[i];
      return std::nullopt;
    } else {
      folders.push_back(arguments[i]);
    }
  }
  if (folders.size() != 2) {
    problem = "нужны папка архивов и папка протоколов";
    return std::nullopt;
  }
  options.folder = folders[0];
  options.resultFolder = folders[1];
  return options;
}

int runConsoleBatch(const ConsoleBatchOptions& options, ProcessPool& pool, std::ostream& out,
                    std::ostream& err, const std::atomic<bool>& endRequested) {
  if (folderMissing(options.folder, "Папка архивов не найдена: ", err) ||
      folderMissing(options.resultFolder, "Папка протоколов не найдена: ", err)) {
    return kBatchNotRun;
  }
  if (pool.start(options.jobs) == 0) {
    err << "Не удалось запустить проверку" << std::endl;
    return kBatchNotRun;
  }
  Dispatcher dispatcher(options, pool, out);
  ArrivalWatch arrivals;
  if (!options.watch) {
    dispatcher.enqueue(findBatchArchives(options.folder));
  }
  auto nextLook = Clock::now();
  bool workersLost = false;
  while (true) {
    const bool ending = endRequested;
    if (options.watch && !ending && Clock::now() >= nextLook) {
      dispatcher.enqueue(arrivals.look(sightArchives(options.folder)));
      nextLook = Clock::now() + options.lookInterval;
    }
    if (!ending) {
      dispatcher.handOut();
    }
    if (ending ? !dispatcher.busy() : (!options.watch && dispatcher.idle())) {
      break;
    }
    if (pool.liveWorkers() == 0) {
      workersLost = true;
      break;
    }
    dispatcher.collect(std::chrono::milliseconds(200));
  }
  pool.close();

  const Tally& tally = dispatcher.tally();
  out << "Проверено архивов: " << tally.passed + tally.failed << ", успешно: " << tally.passed
      << ", с ошибками: " << tally.failed;
  if (dispatcher.queued() != 0) {
    out << ", не проверено: " << dispatcher.queued();
  }
  out << std::endl;
  if (workersLost) {
    err << "Процессы проверки завершились, проверка остановлена" << std::endl;
    return kBatchNotRun;
  }
  return tally.failed == 0 && dispatcher.queued() == 0 ? kBatchPassed : kBatchFindings;
}

}  // namespace flk::batch
