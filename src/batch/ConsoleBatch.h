#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/ArchiveFolder.h"
#include "batch/ProcessPool.h"

namespace flk::batch {

struct ConsoleBatchOptions {
  std::filesystem::path folder;        // archives of this folder and its subfolders
  std::filesystem::path resultFolder;  // protocol folder
  std::size_t jobs = 1;                // checks side by side, at most
  bool watch = false;                  // keep checking archives that arrive
  bool protocol = false;               // the FLK_P protocol archive beside each result
  RegistryArchiveRule archives;        // which files of the folder are checked
  std::chrono::milliseconds lookInterval{1000};
  // Looks an unchanged file waits for becoming a readable zip before it is checked all the same.
  std::size_t patienceLooks = 60;
};

// Workers per core at most: more only wait for the cores, each holding the reference books.
inline constexpr std::size_t kJobsPerCore = 4;

// Exit codes of the console batch.
inline constexpr int kBatchPassed = 0;
inline constexpr int kBatchFindings = 1;
inline constexpr int kBatchNotRun = 2;

// Reads "FOLDER RESULTDIR [--jobs N] [--watch] [--protocol] [--kinds K,...]"; empty with the
// reason when they do not parse. Jobs default to one per core; more than kJobsPerCore per core
// are refused.
std::optional<ConsoleBatchOptions> parseBatchArguments(const std::vector<std::string>& arguments,
                                                       std::size_t cores, std::string& problem);

// A path as one field of an output line: a backslash, tab, carriage return and line feed are
// written as "\\", "\t", "\r" and "\n", so that every archive keeps one line of three fields.
std::string outputField(std::string_view path);

// Checks the folder's archives on the pool's workers into the result folder, one output line per
// archive ("path<TAB>state<TAB>journal rows") and a summary at the end. With watch it goes on
// until the end request; without, the end request stops handing out archives. Either way the
// checks in progress are waited for. Returns one of the exit codes above.
int runConsoleBatch(const ConsoleBatchOptions& options, ProcessPool& pool, std::ostream& out,
                    std::ostream& err, const std::atomic<bool>& endRequested);

}  // namespace flk::batch
