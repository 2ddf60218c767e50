/*
 * Keeps the batch's rows in order of adding; addFolder feeds the archives it finds through
 * addFile, so both ways store a row alike.
 */
#include "batch/BatchList.h"

#include <system_error>

#include "batch/ArchiveFolder.h"

namespace flk::batch {

bool BatchList::addFile(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    return false;
  }
  const auto full = std::filesystem::absolute(file, error);
  // The absolute path keeps the row valid if the working directory changes later; if it cannot be
  // formed, the path is kept as given.
  rows_.push_back({error ? file : full, RowState::Queued});
  return true;
}

std::size_t BatchList::addFolder(const std::filesystem::path& folder) {
  const auto archives = findBatchArchives(folder);
  for (const auto& archive : archives) {
    addFile(archive);
  }
  return archives.size();
}

void BatchList::remove(std::size_t index) {
  if (index < rows_.size()) {
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

}  // namespace flk::batch
