/*
 * Takes a blocking flock on a descriptor kept open for the object's life; closing it gives the
 * lock up.
 */
#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace flk::platform {

// O_CLOEXEC keeps the descriptor out of programs started by exec, which would otherwise go on
// holding the lock.
FileLock::FileLock(const std::filesystem::path& file)
    : descriptor_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
  if (descriptor_ < 0) {
    return;
  }
  int result = 0;
  // A signal can interrupt the wait, which then starts again.
  do {
    result = ::flock(descriptor_, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  held_ = result == 0;
}

FileLock::~FileLock() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
  }
}

}  // namespace flk::platform
