/*
 * Loads a file as one document after comparing its size on disk with the limit.
 */
#include "base/WholeRead.h"

#include <string>
#include <system_error>

namespace flk::base {

xml::LoadResult loadWhole(const std::filesystem::path& path, std::uintmax_t limit) {
  std::error_code failure;
  const std::uintmax_t size = std::filesystem::file_size(path, failure);
  // A file of exactly the limit is still loaded. When the size cannot be read, the load goes ahead
  // and its own result is returned.
  if (!failure && size > limit) {
    return {nullptr, "файл больше " + std::to_string(limit) + " байт"};
  }
  return xml::loadDocument(path);
}

}  // namespace flk::base
