#pragma once

#include "batch/ArchiveChecker.h"
#include "shell/CheckSession.h"

namespace flk::batch {

// Checks archives with a session's whole check run in batch mode.
class SessionChecker : public ArchiveChecker {
 public:
  explicit SessionChecker(shell::CheckSession& session) : session_(session) {}

  CheckOutcome check(const std::filesystem::path& archive,
                     const std::filesystem::path& protocolFolder,
                     const std::atomic<bool>& stopRequested) override;
  void cancel() override { session_.ButtonCancelClick(); }

 private:
  void recordFailure(const std::filesystem::path& archive, const std::string& what);

  shell::CheckSession& session_;
};

}  // namespace flk::batch
