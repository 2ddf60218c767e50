#include "batch/ArchiveFolder.h"

#include "platform/FileSearch.h"

namespace flk::batch {

bool isBatchArchiveName(std::string_view fileName) {
  return fileName.starts_with("HM") && platform::matchesMask(fileName, "*.OMS");
}

std::vector<std::filesystem::path> findBatchArchives(const std::filesystem::path& folder) {
  auto found = platform::findFilesRecursive(folder, "*.OMS");
  std::erase_if(found, [](const std::filesystem::path& file) {
    return !isBatchArchiveName(file.filename().string());
  });
  return found;
}

}  // namespace flk::batch
