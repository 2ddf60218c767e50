/*
 * Picks one file of a folder by mask, giving no value when the search finds nothing.
 */
#include "nsi/ReferenceFiles.h"

#include "platform/FileSearch.h"

namespace flk::nsi {

std::optional<std::filesystem::path> firstFileMatching(const std::filesystem::path& folder,
                                                       std::string_view mask) {
  auto files = platform::findFiles(folder, mask);
  if (files.empty()) {
    return std::nullopt;
  }
  return std::move(files.front());
}

}  // namespace flk::nsi
