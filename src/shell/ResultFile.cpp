/*
 * Puts a finished result in place of the old one through a temporary file beside it. For "a.log"
 * and process 4321 that is "a.log.4321.part", so two processes do not share one.
 */
#include "shell/ResultFile.h"

#include <unistd.h>

#include <string>
#include <system_error>

namespace flk::shell {

bool replaceResultFile(const std::filesystem::path& target,
                       const std::function<bool(const std::filesystem::path&)>& write) {
  auto temporary = target;
  temporary += "." + std::to_string(getpid()) + ".part";
  std::error_code error;
  if (write(temporary)) {
    std::filesystem::rename(temporary, target, error);
    if (!error) {
      return true;
    }
  }
  // Reached when either the writer or the rename failed.
  std::filesystem::remove(temporary, error);
  return false;
}

bool replaceResultOfKind(const std::filesystem::path& target,
                         const std::filesystem::path& otherKind,
                         const std::function<bool(const std::filesystem::path&)>& write) {
  if (!replaceResultFile(target, write)) {
    return false;
  }
  std::error_code ignored;
  // Usually there is nothing to remove, so the error is dropped.
  std::filesystem::remove(otherKind, ignored);
  return true;
}

}  // namespace flk::shell
