#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "shell/CheckHost.h"
#include "shell/CheckSession.h"

namespace flk::tools {

// File name of the updater beside the program.
std::string updaterFileName();

struct UpdateCheckOptions {
  int polls = 60;
  std::chrono::milliseconds pollInterval{50};
};

// Asks the updater beside the program for the current release and compares it with the running
// version as text. Messages go to the host; EndProgram when the program cannot go on.
shell::UpdateAnswer isNeedUpdate(const std::filesystem::path& programFolder,
                                 const std::string& programVersion, shell::CheckHost& host,
                                 const UpdateCheckOptions& options = {});

// Starts the updater visibly to perform the update; the caller then ends the program.
void AutoUpdate(const std::filesystem::path& programFolder);

}  // namespace flk::tools
