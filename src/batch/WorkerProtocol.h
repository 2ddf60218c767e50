#pragma once

#include <atomic>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "batch/ArchiveChecker.h"

namespace flk::batch {

// A check worker is a process of its own that checks the archives it is sent one after another.
// It is sent archive paths, each ended by a NUL character, and answers "ready" once it has started
// and then one line per archive: the number of journal rows and 1 or 0 for a reported error.
inline constexpr std::string_view kWorkerReady = "ready";

std::string workerReply(const CheckOutcome& outcome);
// The outcome a reply line (without its line end) names; empty when it names none.
std::optional<CheckOutcome> parseWorkerReply(std::string_view line);

// Where a worker's archives come from and its results go.
struct WorkerFolders {
  std::filesystem::path archives;  // the batch's folder
  std::filesystem::path results;   // the batch's result folder
};

// The worker's side: says it is ready on the reply descriptor, then checks every archive read
// from the input until the input ends, each into the subfolder of the result folder that matches
// the archive's own (see resultFolderOf). False when a reply cannot be sent.
bool serveChecks(ArchiveChecker& checker, const WorkerFolders& folders, std::istream& archives,
                 int replyDescriptor);

}  // namespace flk::batch
