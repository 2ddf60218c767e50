#include "platform/ProcessLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <thread>

namespace flk::platform {

struct StartedProgram::State {
  pid_t pid = 0;
  bool ownGroup = false;
  std::mutex mutex;
  bool ended = false;
};

StartedProgram::StartedProgram(pid_t pid, bool ownGroup) : state_(std::make_shared<State>()) {
  state_->pid = pid;
  state_->ownGroup = ownGroup;
  // The end is first awaited without collecting it: until the flag is set under the lock, the
  // process stays at least a zombie, so its number (and its group's) cannot pass to another one
  // that kill() would hit.
  std::thread([state = state_] {
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(state->pid), &info, WEXITED | WNOWAIT) != 0 &&
           errno == EINTR) {
    }
    const std::lock_guard lock(state->mutex);
    state->ended = true;
    waitpid(state->pid, nullptr, 0);
  }).detach();
}

void StartedProgram::kill() const {
  const std::lock_guard lock(state_->mutex);
  if (!state_->ended) {
    ::kill(state_->ownGroup ? -state_->pid : state_->pid, SIGKILL);
  }
}

std::optional<StartedProgram> startProgram(const std::filesystem::path& program,
                                           const std::vector<std::string>& arguments,
                                           const std::filesystem::path& workingFolder,
                                           bool hidden) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  if (hidden) {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
      posix_spawn_file_actions_addopen(&actions, fd, "/dev/null",
                                       fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    }
  }
  const std::string programText = program.string();
  std::vector<std::string> argumentTexts{programText};
  argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& text : argumentTexts) {
    argv.push_back(text.data());
  }
  argv.push_back(nullptr);
  // The program starts with no signal blocked, whatever this process blocks for itself.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  short flags = POSIX_SPAWN_SETSIGMASK;
  if (hidden) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  posix_spawnattr_setflags(&attributes, flags);
  pid_t pid = 0;
  const int result =
      posix_spawn(&pid, programText.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) {
    return std::nullopt;
  }
  return StartedProgram(pid, hidden);
}

}  // namespace flk::platform
