#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>

namespace flk::batch {

// What a batch needs to know of one finished check.
struct CheckOutcome {
  std::size_t journalRows = 0;
  bool error = false;  // the check reported a run-stopping error (an interrupted check is one)

  bool passed() const { return journalRows == 0 && !error; }
};

// Checks one archive in batch mode: the run leaves the journal as "<archive name>.xls" in the
// protocol folder when it found anything, the printed protocol "<archive name>.pdf" otherwise.
class ArchiveChecker {
 public:
  virtual ~ArchiveChecker() = default;

  // A stop that is already requested when the check starts ends it at its first stop test.
  virtual CheckOutcome check(const std::filesystem::path& archive,
                             const std::filesystem::path& protocolFolder,
                             const std::atomic<bool>& stopRequested) = 0;
  // Asks the check in progress to stop at its next stop test. Any thread may call it.
  virtual void cancel() = 0;
};

}  // namespace flk::batch
