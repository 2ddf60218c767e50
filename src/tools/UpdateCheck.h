#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "base/CheckHost.h"
#include "base/RunHooks.h"

namespace flk::tools {

// File name of the updater beside the program.
std::string updaterFileName();

// The updater is asked every 50 ms for three seconds at most.
constexpr std::chrono::milliseconds kUpdatePollInterval{50};
struct UpdateCheckOptions {
  int polls = 60;
  std::chrono::milliseconds pollInterval = kUpdatePollInterval;
};

// Asks the updater beside the program for the current release and compares it with the running
// version as text. The updater runs in the answer folder and leaves its answer there. Messages go
// to the host; EndProgram when the program cannot go on. An updater that has not answered when
// the wait ends is killed.
base::UpdateAnswer isNeedUpdate(const std::filesystem::path& programFolder,
                                const std::filesystem::path& answerFolder,
                                const std::string& programVersion, base::CheckHost& host,
                                const UpdateCheckOptions& options = {});

// Starts the updater visibly to perform the update; the caller then ends the program.
void AutoUpdate(const std::filesystem::path& programFolder);

}  // namespace flk::tools
