#include "batch/SessionChecker.h"

#include <exception>
#include <functional>
#include <utility>

namespace flk::batch {
namespace {

using RunStarted = std::function<void(base::RunContext&)>;

// While it lives, the run's start also calls the extra step after the session's own.
class ExtendedRunStart {
 public:
  ExtendedRunStart(base::RunHooks& hooks, RunStarted extra)
      : hooks_(hooks), previous_(hooks.roads.runStarted) {
    hooks_.roads.runStarted = [previous = previous_,
                               extra = std::move(extra)](base::RunContext& run) {
      if (previous) {
        previous(run);
      }
      extra(run);
    };
  }
  ~ExtendedRunStart() { hooks_.roads.runStarted = previous_; }
  ExtendedRunStart(const ExtendedRunStart&) = delete;
  ExtendedRunStart& operator=(const ExtendedRunStart&) = delete;

 private:
  base::RunHooks& hooks_;
  RunStarted previous_;
};

}  // namespace

CheckOutcome SessionChecker::check(const std::filesystem::path& archive,
                                   const std::filesystem::path& protocolFolder,
                                   const std::atomic<bool>& stopRequested) {
  session_.isMassCheck = true;
  session_.dirToProts = protocolFolder;
  // The run clears its stop request when it starts; a stop that came before must survive that.
  const ExtendedRunStart stopCarriesOver(session_, [this, &stopRequested](base::RunContext&) {
    if (stopRequested) {
      session_.ButtonCancelClick();
    }
  });
  try {
    session_.BeginCheck(archive.string());
  } catch (const std::exception& failure) {
    recordFailure(archive, failure.what());
  }
  bool failed = !session_.lastError.empty();
  if (protocolArchive_ && session_.runStarted()) {
    failed = !session_.writeProtocolArchive(protocolFolder, archive).empty() || failed;
  }
  return {session_.journal().size(), failed};
}

// A run that broke off still leaves its journal in the protocol folder.
void SessionChecker::recordFailure(const std::filesystem::path& archive, const std::string& what) {
  const std::string text = "Проверка прервана ошибкой: " + what;
  session_.lastError = text;
  session_.SetCurrentNode({});
  session_.writeLog(text, base::JournalCode::None);
  std::string& archiveName = session_.state().archiveName;
  if (archiveName.empty()) {
    archiveName = base::FileBaseName(archive.string());
  }
  session_.writeMassCheckResult();
}

}  // namespace flk::batch
