#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace flk::batch {

// What one look at a file shows.
struct FileSighting {
  std::filesystem::path file;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified;
};

// Decides when archives that turn up in a watched folder are complete: a file is complete once two
// looks in a row found the same size and modification time. Each file is released once.
class ArrivalWatch {
 public:
  // Takes the files one look found and returns those that became complete with it.
  std::vector<std::filesystem::path> look(const std::vector<FileSighting>& sightings);

 private:
  std::map<std::filesystem::path, FileSighting> settling_;
  std::set<std::filesystem::path> released_;
};

// The archives of the folder and its subfolders (see findBatchArchives) as they are now; files
// that vanish while they are looked at are left out.
std::vector<FileSighting> sightArchives(const std::filesystem::path& folder);

}  // namespace flk::batch
