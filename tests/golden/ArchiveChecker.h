#pragma once

#include <filesystem>
#include <string>

#include "JournalCases.h"
#include "Wiring.h"
#include "shell/CheckSession.h"
#include "shell/RecordingHost.h"

namespace flk::golden {

// A console session wired like the program over the program folder's reference set, loaded once.
class ArchiveChecker {
 public:
  explicit ArchiveChecker(const std::filesystem::path& programFolder);
  ~ArchiveChecker();
  ArchiveChecker(const ArchiveChecker&) = delete;
  ArchiveChecker& operator=(const ArchiveChecker&) = delete;

  // Writes the case's archive into the folder, checks it as the console does and returns its
  // journal file text.
  std::string journalOf(const JournalCase& journalCase, const std::filesystem::path& folder);

 private:
  app::Engine engine_;
  shell::RecordingHost host_;
  shell::CheckSession session_;
};

}  // namespace flk::golden
