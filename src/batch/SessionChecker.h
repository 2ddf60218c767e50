#pragma once

#include "batch/ArchiveChecker.h"
#include "shell/CheckSession.h"

namespace flk::batch {

// Checks archives with a session's whole check run in batch mode; asked to, it writes the FLK_P
// protocol archive beside each result too.
class SessionChecker : public ArchiveChecker {
 public:
  explicit SessionChecker(shell::CheckSession& session, bool protocolArchive = false)
      : session_(session), protocolArchive_(protocolArchive) {}

  CheckOutcome check(const std::filesystem::path& archive,
                     const std::filesystem::path& protocolFolder,
                     const std::atomic<bool>& stopRequested) override;
  void cancel() override { session_.ButtonCancelClick(); }

 private:
  void recordFailure(const std::filesystem::path& archive, const std::string& what);

  shell::CheckSession& session_;
  bool protocolArchive_;
};

}  // namespace flk::batch
