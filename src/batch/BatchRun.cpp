/*
 * Takes the list's queued rows in order through the checker and records each verdict. The run and
 * stop() share the atomic stopRequested_, which is tested before a row is started and also handed
 * to the check.
 */
#include "batch/BatchRun.h"

#include <system_error>

namespace flk::batch {

bool BatchRun::run(BatchList& list, const std::filesystem::path& protocolFolder,
                   const StateObserver& observer) {
  std::error_code error;
  if (protocolFolder.empty() || !std::filesystem::is_directory(protocolFolder, error)) {
    return false;
  }
  // Clears a stop left by an earlier run, which would otherwise end this one at its first row.
  stopRequested_ = false;
  const auto setState = [&](std::size_t row, RowState state) {
    list.setState(row, state);
    if (observer) {
      observer(row, state);
    }
  };
  for (std::size_t row = 0; row < list.size(); ++row) {
    if (stopRequested_) {
      setState(row, RowState::Queued);
      break;
    }
    if (list[row].state != RowState::Queued) {
      continue;
    }
    setState(row, RowState::Checking);
    // Passing the flag itself covers a stop that arrives after the loop's test but before the
    // check has begun.
    const CheckOutcome outcome = checker_.check(list[row].file, protocolFolder, stopRequested_);
    setState(row, outcome.passed() ? RowState::Passed : RowState::Failed);
  }
  return true;
}

void BatchRun::stop() {
  // Set before the cancel: in the other order, the cancelled check could return and the loop start
  // another row before seeing the flag.
  stopRequested_ = true;
  checker_.cancel();
}

}  // namespace flk::batch
