#include "batch/ArrivalWatch.h"

#include <system_error>

#include "batch/ArchiveFolder.h"

namespace flk::batch {

std::vector<std::filesystem::path> ArrivalWatch::look(const std::vector<FileSighting>& sightings) {
  std::vector<std::filesystem::path> complete;
  std::map<std::filesystem::path, FileSighting> settling;
  for (const FileSighting& seen : sightings) {
    if (released_.contains(seen.file)) {
      continue;
    }
    const auto before = settling_.find(seen.file);
    if (before != settling_.end() && before->second.size == seen.size &&
        before->second.modified == seen.modified) {
      released_.insert(seen.file);
      complete.push_back(seen.file);
    } else {
      settling.emplace(seen.file, seen);
    }
  }
  settling_ = std::move(settling);
  return complete;
}

std::vector<FileSighting> sightArchives(const std::filesystem::path& folder) {
  std::vector<FileSighting> sightings;
  for (const auto& file : findBatchArchives(folder)) {
    std::error_code error;
    FileSighting seen{file, std::filesystem::file_size(file, error), {}};
    if (!error) {
      seen.modified = std::filesystem::last_write_time(file, error);
    }
    if (!error) {
      sightings.push_back(std::move(seen));
    }
  }
  return sightings;
}

}  // namespace flk::batch
