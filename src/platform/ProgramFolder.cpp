/*
 * Resolves the /proc/self/exe link to find the running program's folder, falling back to the
 * current folder when the link cannot be read.
 */
#include "platform/ProgramFolder.h"

#include <system_error>

namespace flk::platform {

std::filesystem::path programFolder() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    return std::filesystem::current_path();
  }
  return self.parent_path();
}

}  // namespace flk::platform
