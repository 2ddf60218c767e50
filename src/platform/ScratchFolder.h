#pragma once

#include <filesystem>
#include <string_view>

namespace flk::platform {

// A folder of the process's own under the system's temporary folder ($TMPDIR or /tmp), named
// after its purpose and the process id. It and everything in it goes when the object goes, also
// when the tool that made it ends early.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view purpose);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace flk::platform
