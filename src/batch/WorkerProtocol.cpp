/*
 * Holds both ends of the reply format and the loop a worker process runs. serveChecks announces
 * itself, then takes one path at a time, checks it and answers before reading the next, so replies
 * come in the order of the archives.
 */
#include "batch/WorkerProtocol.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <istream>
#include <system_error>

#include "batch/ArchiveFolder.h"

namespace flk::batch {
namespace {

bool sendAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::write(descriptor, bytes.data(), bytes.size());
    if (sent < 0 && errno == EINTR) {
      continue;
    }
    if (sent <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

}  // namespace

std::string workerReply(const CheckOutcome& outcome) {
  return std::to_string(outcome.journalRows) + (outcome.error ? " 1" : " 0");
}

// For "12 1" the number parse stops at the space and leaves " 1", giving 12 rows and an error.
// "12" alone or "12 1x" leaves another rest and gives empty.
std::optional<CheckOutcome> parseWorkerReply(std::string_view line) {
  CheckOutcome outcome;
  const char* const end = line.data() + line.size();
  const auto [next, failure] = std::from_chars(line.data(), end, outcome.journalRows);
  const std::string_view rest(next, static_cast<std::size_t>(end - next));
  if (failure != std::errc() || (rest != " 0" && rest != " 1")) {
    return std::nullopt;
  }
  outcome.error = rest == " 1";
  return outcome;
}

bool serveChecks(ArchiveChecker& checker, const WorkerFolders& folders, std::istream& archives,
                 int replyDescriptor) {
  if (!sendAll(replyDescriptor, std::string(kWorkerReady) + "\n")) {
    return false;
  }
  // The checker's interface asks for a stop flag; here it stays false, and the loop ends through
  // the input or a failed reply.
  const std::atomic<bool> noStop{false};
  std::string archive;
  while (std::getline(archives, archive, '\0')) {
    // A folder that cannot be made shows as the result that cannot be written.
    const auto resultFolder = resultFolderOf(archive, folders.archives, folders.results);
    std::error_code ignored;
    std::filesystem::create_directories(resultFolder, ignored);
    const CheckOutcome outcome = checker.check(archive, resultFolder, noStop);
    if (!sendAll(replyDescriptor, workerReply(outcome) + "\n")) {
      return false;
    }
  }
  return true;
}

}  // namespace flk::batch
