#include "batch/ConsoleBatch.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <map>
#include <ostream>
#include <set>
#include <system_error>

#include "base/ErrorJournal.h"
#include "base/FileNames.h"
#include "base/JournalCode.h"
#include "batch/ArrivalWatch.h"
#include "batch/RowState.h"
#include "protocol/JournalWorkbook.h"
#include "shell/ResultFile.h"

namespace flk::batch {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr const char* kWorkerGone = "Проверка прервана: процесс проверки завершился аварийно";

struct Tally {
  std::size_t passed = 0;
  std::size_t failed = 0;
  std::size_t refused = 0;  // archives whose protocol would take another archive's name
};

// The archive name a check run gives the archive: its file name without the extension text.
std::string archiveNameOf(const fs::path& archive) {
  return base::removeExtensionText(archive.filename().string(), archive.extension().string());
}

// The journal of a check whose worker died: one row that says so, where the run would have put
// its journal, in place of a certificate left by an earlier check.
CheckOutcome recordLostCheck(const fs::path& resultBase) {
  base::ErrorJournal journal;
  base::JournalRow& row = journal.append();
  row.colN = "1";
  row.colVALUE = row.colIDCASE = row.colNUMUSL = "0";
  row.colOSHIB = base::journalCodeText(base::JournalCode::None);
  row.colCOMMENT = kWorkerGone;
  std::error_code ignored;
  fs::create_directories(resultBase.parent_path(), ignored);
  auto workbook = resultBase;
  auto certificate = resultBase;
  shell::replaceResultOfKind(workbook += ".xls", certificate += ".pdf", [&](const fs::path& file) {
    return protocol::exportJournalWorkbook(journal, file);
  });
  return {journal.size(), true};
}

class Dispatcher {
 public:
  Dispatcher(const ConsoleBatchOptions& options, ProcessPool& pool, std::ostream& out,
             std::ostream& err)
      : options_(options), pool_(pool), out_(out), err_(err) {}

  // Queues the archives. Two archives whose protocols would have one name (names that differ in
  // the letter case of the extension only) would overwrite each other's verdict: the later is
  // refused.
  void enqueue(const std::vector<fs::path>& archives) {
    for (const fs::path& archive : archives) {
      const auto [owner, fresh] = owners_.emplace(resultBase(archive), archive);
      if (!fresh && owner->second != archive) {
        err_ << "Архив не проверен: " << outputField(archive.string())
             << ", его протокол занял бы место протокола архива "
             << outputField(owner->second.string()) << std::endl;
        ++tally_.refused;
        continue;
      }
      queue_.push_back(archive);
    }
  }

  // Hands queued archives to idle workers. Two checks that write the same protocol file never
  // run at once: one waits while the other is checked.
  void handOut() {
    for (auto it = queue_.begin(); it != queue_.end() && pool_.hasIdleWorker();) {
      const fs::path result = resultBase(*it);
      if (inProgress_.contains(result)) {
        ++it;
        continue;
      }
      pool_.submit(*it);
      inProgress_.insert(result);
      it = queue_.erase(it);
    }
  }

  void collect(std::chrono::milliseconds timeout) {
    for (const FinishedCheck& done : pool_.wait(timeout)) {
      const fs::path result = resultBase(done.archive);
      inProgress_.erase(result);
      const CheckOutcome outcome = done.outcome ? *done.outcome : recordLostCheck(result);
      const RowState state = outcome.passed() ? RowState::Passed : RowState::Failed;
      ++(outcome.passed() ? tally_.passed : tally_.failed);
      out_ << outputField(done.archive.string()) << '\t' << stateText(state) << '\t'
           << outcome.journalRows << std::endl;
    }
  }

  bool idle() const { return queue_.empty() && pool_.busyWorkers() == 0; }
  bool busy() const { return pool_.busyWorkers() != 0; }
  std::size_t unchecked() const { return queue_.size() + tally_.refused; }
  std::size_t queued() const { return queue_.size(); }
  const Tally& tally() const { return tally_; }

 private:
  // The archive's protocols without their extension.
  fs::path resultBase(const fs::path& archive) const {
    return resultFolderOf(archive, options_.folder, options_.resultFolder) / archiveNameOf(archive);
  }

  const ConsoleBatchOptions& options_;
  ProcessPool& pool_;
  std::ostream& out_;
  std::ostream& err_;
  std::deque<fs::path> queue_;
  std::set<fs::path> inProgress_;
  std::map<fs::path, fs::path> owners_;  // protocol to the archive it belongs to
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

bool folderMissing(const fs::path& folder, const char* what, std::ostream& err) {
  std::error_code error;
  if (fs::is_directory(folder, error)) {
    return false;
  }
  err << what << folder.string() << std::endl;
  return true;
}

// The value after an option; empty when the option ends the command line.
const std::string* optionValue(const std::vector<std::string>& arguments, std::size_t& i) {
  return i + 1 < arguments.size() ? &arguments[++i] : nullptr;
}

// Reads one option at arguments[i] (moving past its value); false with the reason when it does
// not parse.
bool readOption(const std::vector<std::string>& arguments, std::size_t& i, std::size_t cores,
                ConsoleBatchOptions& options, std::string& problem) {
  const std::string& option = arguments[i];
  if (option == "--watch") {
    options.watch = true;
  } else if (option == "--protocol") {
    options.protocol = true;
  } else if (option == "--jobs") {
    const std::string* value = optionValue(arguments, i);
    const auto jobs = value != nullptr ? parseCount(*value) : std::nullopt;
    const std::size_t most = kJobsPerCore * cores;
    if (!jobs) {
      problem = "--jobs ждет положительное число";
    } else if (*jobs > most) {
      problem = "--jobs больше " + std::to_string(most) + " (" + std::to_string(kJobsPerCore) +
                " на каждое из " + std::to_string(cores) + " ядер)";
    } else {
      options.jobs = *jobs;
    }
  } else if (option == "--kinds") {
    const std::string* value = optionValue(arguments, i);
    const auto rule = value != nullptr ? RegistryArchiveRule::ofKinds(*value) : std::nullopt;
    if (rule) {
      options.archives = *rule;
    } else {
      problem = "--kinds ждет виды реестров через запятую, например H,C,T,DP";
    }
  } else {
    problem = "неизвестный ключ " + option;
  }
  return problem.empty();
}

}  // namespace

std::string outputField(std::string_view path) {
  std::string field;
  field.reserve(path.size());
  for (const char c : path) {
    switch (c) {
      case '\\':
        field += "\\\\";
        break;
      case '\t':
        field += "\\t";
        break;
      case '\r':
        field += "\\r";
        break;
      case '\n':
        field += "\\n";
        break;
      default:
        field += c;
    }
  }
  return field;
}

std::optional<ConsoleBatchOptions> parseBatchArguments(const std::vector<std::string>& arguments,
                                                       std::size_t cores, std::string& problem) {
  cores = std::max<std::size_t>(cores, 1);
  ConsoleBatchOptions options;
  options.jobs = cores;
  std::vector<std::string> folders;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (!arguments[i].starts_with("--")) {
      folders.push_back(arguments[i]);
    } else if (!readOption(arguments, i, cores, options, problem)) {
      return std::nullopt;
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
  Dispatcher dispatcher(options, pool, out, err);
  // Without watching, no more workers than archives: each loads the reference books. One starts
  // even for none, so that a program that cannot check says so.
  std::size_t workers = options.jobs;
  if (!options.watch) {
    dispatcher.enqueue(options.archives.find(options.folder));
    workers = std::clamp<std::size_t>(dispatcher.queued(), 1, options.jobs);
  }
  if (pool.start(workers) == 0) {
    err << "Не удалось запустить проверку" << std::endl;
    return kBatchNotRun;
  }
  ArrivalWatch arrivals(options.patienceLooks);
  auto nextLook = Clock::now();
  bool workersLost = false;
  while (true) {
    const bool ending = endRequested;
    if (options.watch && !ending && Clock::now() >= nextLook) {
      dispatcher.enqueue(arrivals.look(sightArchives(options.folder, options.archives)));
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
  if (dispatcher.unchecked() != 0) {
    out << ", не проверено: " << dispatcher.unchecked();
  }
  out << std::endl;
  if (workersLost) {
    err << "Процессы проверки завершились, проверка остановлена" << std::endl;
    return kBatchNotRun;
  }
  return tally.failed == 0 && dispatcher.unchecked() == 0 ? kBatchPassed : kBatchFindings;
}

}  // namespace flk::batch
