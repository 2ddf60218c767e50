#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

namespace flk::shell {

// Most bytes a registry archive may unpack to; larger archives are refused as broken or hostile.
// One file may take all of it: the run reads registry files record by record and bounds the files
// it reads whole itself.
inline constexpr std::uintmax_t kMaxUnpackedBytes = 4ULL * 1024 * 1024 * 1024;

struct UnpackError {
  std::string text;  // the technical reason, for the log
  // The sender's fault in the archive's own words, for the journal row; empty for the plain row.
  std::string detail;
  // The work folder, not the archive, failed (a full disk, no rights): not the sender's fault.
  bool workFolder = false;
};

struct UnpackLimits {
  std::uintmax_t total = kMaxUnpackedBytes;
};

// Extracts every file entry of a zip archive by its plain file name into the folder. Refuses the
// whole archive (and removes what it wrote) when an entry has an absolute name or climbs out with
// "..", when two entries have the same plain name, when all of them unpack to more than the
// limit, or when the work folder cannot take the files. The reason goes to `error`.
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
