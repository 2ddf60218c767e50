#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "batch/ArchiveFolder.h"

namespace flk::batch {

// What one look at a file shows.
struct FileSighting {
  std::filesystem::path file;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified;
};

// True when the file opens as a whole zip archive (a copy cut short lacks its directory).
bool isReadableZip(const std::filesystem::path& file);

// Decides when archives that turn up in a watched folder are complete: a file is complete once two
// looks in a row found the same size and modification time and it reads as a zip archive. A file
// that stays unchanged for the patience's number of looks without becoming one is released all
// the same, so that it gets its verdict of a broken archive. A released file is released again
// when its size or modification time changes, as when a sender replaces it.
class ArrivalWatch {
 public:
  using Readable = std::function<bool(const std::filesystem::path&)>;
  explicit ArrivalWatch(std::size_t patienceLooks, Readable readable = isReadableZip)
      : patienceLooks_(patienceLooks), readable_(std::move(readable)) {}

  // Takes the files one look found and returns those that became complete with it.
  std::vector<std::filesystem::path> look(const std::vector<FileSighting>& sightings);

 private:
  struct Settling {
    FileSighting seen;
    std::size_t unchangedLooks = 0;
  };

  std::size_t patienceLooks_;
  Readable readable_;
  std::map<std::filesystem::path, Settling> settling_;
  std::map<std::filesystem::path, FileSighting> released_;  // as each was when released
};

// The archives of the folder and its subfolders that the rule takes, as they are now; files that
// vanish while they are looked at are left out.
std::vector<FileSighting> sightArchives(const std::filesystem::path& folder,
                                        const RegistryArchiveRule& rule);

}  // namespace flk::batch
