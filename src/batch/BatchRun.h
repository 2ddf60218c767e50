#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>

#include "batch/ArchiveChecker.h"
#include "batch/BatchList.h"

namespace flk::batch {

// Told of every state a run gives a row, on the thread of the run.
using StateObserver = std::function<void(std::size_t row, RowState state)>;

// Checks the queued rows of a list one after another.
class BatchRun {
 public:
  explicit BatchRun(ArchiveChecker& checker) : checker_(checker) {}

  // Runs the list into the protocol folder. A folder that does not exist leaves everything as it
  // was and returns false. Rows not queued are skipped; after a stop the row that would have been
  // next is queued again and the run ends.
  bool run(BatchList& list, const std::filesystem::path& protocolFolder,
           const StateObserver& observer = {});
  // Stops the run: the check in progress ends at its next stop test. Any thread may call it.
  void stop();

 private:
  ArchiveChecker& checker_;
  std::atomic<bool> stopRequested_{false};
};

}  // namespace flk::batch
