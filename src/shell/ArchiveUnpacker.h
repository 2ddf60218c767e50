#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

namespace flk::shell {

// The files of an archive that the run reads: only they are unpacked.
inline constexpr std::string_view kRegistryFileMask = "*.xml";

// Most bytes all registry files of an archive may unpack to together.
inline constexpr std::uintmax_t kMaxUnpackedBytes = 4ULL * 1024 * 1024 * 1024;
// Most bytes one registry file may unpack to: the main file of a million records takes 1.8 GiB.
inline constexpr std::uintmax_t kMaxEntryBytes = 3ULL * 1024 * 1024 * 1024;
// Most bytes a registry file may unpack to per byte it takes in the archive. Registry files
// deflate 4 to 20 fold; a file that inflates far beyond what XML does is a bomb.
inline constexpr std::uintmax_t kMaxInflationRatio = 200;
// A file smaller than this is never weighed by its ratio: a short text of repeated characters
// inflates steeply and harms nothing.
inline constexpr std::uintmax_t kRatioFreeBytes = 16ULL * 1024 * 1024;

struct UnpackError {
  std::string text;  // the technical reason, for the log
  // The reason in the sender's words, for the journal row: why the archive was refused.
  std::string detail;
  // The work folder, not the archive, failed (a full disk, no rights): not the sender's fault.
  bool workFolder = false;
};

struct UnpackLimits {
  std::uintmax_t total = kMaxUnpackedBytes;
  std::uintmax_t entry = kMaxEntryBytes;
  std::uintmax_t ratio = kMaxInflationRatio;
  std::uintmax_t ratioFree = kRatioFreeBytes;
};

// Extracts the registry files of a zip archive (entries matching kRegistryFileMask) by their plain
// file names into the folder; other entries are left in the archive. Refuses the whole archive
// (and removes what it wrote) when it is empty or no zip archive, when an entry has an absolute
// name or climbs out with "..", when two registry files have the same plain name, when one is
// encrypted or damaged, when one passes the bound of a file or of its ratio, or all of them the
// bound of the archive (by the sizes the archive states, and again by the bytes that really come
// out, before they are written), or when the work folder cannot take the files. The reason goes
// to `error`.
bool unpackArchive(const std::filesystem::path& archive, const std::filesystem::path& folder,
                   UnpackError& error, const UnpackLimits& limits = {});

// Unpacks on a worker thread so the caller can keep its face responsive while it waits.
class TWaitThread {
 public:
  TWaitThread(std::filesystem::path folder, std::filesystem::path archive);
  ~TWaitThread();
  TWaitThread(const TWaitThread&) = delete;
  TWaitThread& operator=(const TWaitThread&) = delete;

  void start();
  // ok_ is written before complete_, so it is final once complete() is seen true.
  bool complete() const { return complete_.load(std::memory_order_acquire); }
  bool ok() const { return ok_.load(std::memory_order_relaxed); }
  const UnpackError& error() const { return error_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path archive_;
  std::atomic<bool> complete_{false};
  std::atomic<bool> ok_{false};
  UnpackError error_;
  std::thread thread_;
};

}  // namespace flk::shell
