#pragma once

#include <filesystem>

namespace flk::shell {

// Removes the folder, and every file a RemovedOnInterrupt holds at that moment, when the process
// is asked to end, then ends it with the usual status of that signal (128 + its number): SIGINT,
// SIGTERM, SIGHUP (the terminal or the session went away), SIGUSR1 and SIGPIPE (the reader of the
// output went away, as in "flk ... -cons | head -1"). A signal that the starting process set to
// be ignored (nohup, a job started in the background) stays ignored. The unpacked registry holds
// personal data and must not wait for the next start to be removed. Call before any other thread
// starts: the signals are taken from every thread and handled on a thread of their own.
void removeOnInterrupt(const std::filesystem::path& folder);

// While it lives, its file is removed too when the process is interrupted: a result being written
// under its temporary name. Any thread may make one.
class RemovedOnInterrupt {
 public:
  explicit RemovedOnInterrupt(std::filesystem::path file);
  ~RemovedOnInterrupt();
  RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
  RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;

 private:
  friend struct PendingFiles;
  std::filesystem::path file_;
};

}  // namespace flk::shell
