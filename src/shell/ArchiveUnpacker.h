#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

namespace flk::shell {

// Most bytes a registry archive may unpack to; larger archives are refused as broken or hostile.
inline constexpr std::uintmax_t kMaxUnpackedBytes = 4ULL * 1024 * 1024 * 1024;

// Extracts every file entry of a zip archive by its plain file name into the folder. Refuses the
// whole archive (and removes what it wrote) when an entry has an absolute name or climbs out with
// "..", or when the entries add up to more than the limit. The reason goes to `error`.
bool unpackArchive(const std::filesystem::path& archive, const std::filesystem::path& folder,
                   std::string& error, std::uintmax_t limit = kMaxUnpackedBytes);

// Unpacks on a worker thread so the caller can keep its face responsive while it waits.
class TWaitThread {
 public:
  TWaitThread(std::filesystem::path folder, std::filesystem::path archive);
  ~TWaitThread();
  TWaitThread(const TWaitThread&) = delete;
  TWaitThread& operator=(const TWaitThread&) = delete;

  void start();
  // FIsOK is written before FIsComplete, so it is final once complete() is seen true.
  bool complete() const { return FIsComplete.load(std::memory_order_acquire); }
  bool ok() const { return FIsOK.load(std::memory_order_relaxed); }
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path FPath;
  std::filesystem::path Ffilename;
  std::atomic<bool> FIsComplete{false};
  std::atomic<bool> FIsOK{false};
  std::string error_;
  std::thread thread_;
};

}  // namespace flk::shell
