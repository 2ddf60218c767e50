/*
 * Tells when files copied into a watched folder have stopped changing and can be checked. The
 * caller passes the sightings of one look, usually from sightArchives, to ArrivalWatch::look,
 * which compares them with what it kept from the previous look. A file moves from settling to
 * released, and goes back to settling when its size or modification time changes.
 */
#include "batch/ArrivalWatch.h"

#include <zip.h>

#include <system_error>

namespace flk::batch {
namespace {

bool sameState(const FileSighting& a, const FileSighting& b) {
  return a.size == b.size && a.modified == b.modified;
}

}  // namespace

bool isReadableZip(const std::filesystem::path& file) {
  int error = 0;
  // ZIP_CHECKCONS asks libzip for extra consistency checks on opening, beyond finding the
  // directory.
  zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive == nullptr) {
    return false;
  }
  // Closes the archive without writing anything to it.
  zip_discard(archive);
  return true;
}

std::vector<std::filesystem::path> ArrivalWatch::look(const std::vector<FileSighting>& sightings) {
  std::vector<std::filesystem::path> complete;
  std::map<std::filesystem::path, Settling> settling;
  std::map<std::filesystem::path, FileSighting> released;
  for (const FileSighting& seen : sightings) {
    if (const auto done = released_.find(seen.file);
        done != released_.end() && sameState(done->second, seen)) {
      // Carried over into the new map, or the next look would take the file for a new arrival.
      released.emplace(seen.file, seen);
      continue;
    }
    // A new or changed file starts again from zero unchanged looks.
    Settling next{seen, 0};
    if (const auto before = settling_.find(seen.file);
        before != settling_.end() && sameState(before->second.seen, seen)) {
      next.unchangedLooks = before->second.unchangedLooks + 1;
      // With a patience of 3, an unreadable file that stays the same counts 0, 1, 2, 3 and is
      // released at its fourth look. The file is opened only while the count is below the
      // patience.
      if (next.unchangedLooks >= patienceLooks_ || readable_(seen.file)) {
        released.emplace(seen.file, seen);
        complete.push_back(seen.file);
        continue;
      }
    }
    settling.emplace(seen.file, next);
  }
  // Files that are gone are forgotten: one that turns up again is a new arrival.
  settling_ = std::move(settling);
  released_ = std::move(released);
  return complete;
}

std::vector<FileSighting> sightArchives(const std::filesystem::path& folder,
                                        const RegistryArchiveRule& rule) {
  std::vector<FileSighting> sightings;
  for (const auto& file : rule.find(folder)) {
    std::error_code error;
    FileSighting seen{file, std::filesystem::file_size(file, error), {}};
    // The time is queried only after the size succeeded, since a successful second call would
    // clear the first error.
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
