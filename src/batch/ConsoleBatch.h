#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "batch/ProcessPool.h"

namespace flk::batch {

struct ConsoleBatchOptions {
  std::filesystem::path folder;        // archives of this folder and its subfolders
  std::filesystem::path resultFolder;  // protocol folder
  std::size_t jobs = 1;                // checks side by side
  bool watch = false;                  // keep checking archives that arrive
  std::chrono::milliseconds lookInterval{1000};
};

// Exit codes of the console batch.
inline constexpr int kBatchPassed = 0;
inline constexpr int kBatchFindings = 1;
inline constexpr int kBatchNotRun = 2;

// Reads "FOLDER RESULTDIR [--jobs N] [--watch]"; empty with the reason when they do not parse.
std::optional<ConsoleBatchOptions> parseBatchArguments(const std::vector<std::string>& arguments,
                                                       std::size_t defaultJobs,
                                                       std::string& problem);

// Checks the folder's archives on the pool's workers into the result folder, one output line per
// archive ("path<TAB>state<TAB>journal rows") and a summary at the end. With watch it goes on
// until the end request; without, the end request stops handing out archives. Either way the
// checks in progress are waited for. Returns one of the exit codes above.
int runConsoleBatch(const ConsoleBatchOptions& options, ProcessPool& pool, std::ostream& out,
                    std::ostream& err, const std::atomic<bool>& endRequested);

}  // namespace flk::batch
