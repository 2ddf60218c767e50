#pragma once

#include <filesystem>

namespace flk::platform {

// An exclusive lock on a file that every process of the machine honours: the constructor waits
// until no other holder is left, the destructor lets the next one in. The system releases it
// when its holder dies, so a killed process never blocks the others. The file is created when
// missing and left in place (removing it would let two processes lock different files).
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& file);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // False when the file could not be opened or locked; the caller then runs unprotected.
  bool held() const { return held_; }

 private:
  int descriptor_ = -1;
  bool held_ = false;
};

}  // namespace flk::platform
