/*
 * Creates a temporary folder on construction and removes its whole tree on destruction, ignoring a
 * failed removal so that the destructor does not throw.
 */
#include "platform/ScratchFolder.h"

#include <unistd.h>

#include <string>
#include <system_error>

namespace flk::platform {

ScratchFolder::ScratchFolder(std::string_view purpose)
    : path_(std::filesystem::temp_directory_path() /
            (std::string(purpose) + "-" + std::to_string(getpid()))) {
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace flk::platform
