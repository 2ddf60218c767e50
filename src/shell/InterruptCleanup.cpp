#include "shell/InterruptCleanup.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace flk::shell {

namespace fs = std::filesystem;

// The files to remove besides the folder. Shared with the cleanup thread, which may still run
// while the program's statics are destroyed at its end.
struct PendingFiles {
  std::mutex mutex;
  std::vector<const RemovedOnInterrupt*> holders;

  void removeAll() {
    const std::lock_guard lock(mutex);
    for (const RemovedOnInterrupt* holder : holders) {
      std::error_code ignored;
      fs::remove(holder->file_, ignored);
    }
  }
};

namespace {

constexpr std::array kEndSignals{SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGPIPE};

std::shared_ptr<PendingFiles> pendingFiles() {
  static const auto files = std::make_shared<PendingFiles>();
  return files;
}

std::atomic<pthread_t> cleanupThread{};

// SIGPIPE comes to the thread whose write found the reader gone, and only that thread can take
// it; the handler hands it on to the cleanup thread.
void forwardBrokenPipe(int) {
  pthread_kill(cleanupThread.load(), SIGPIPE);
}

bool ignoredByStarter(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// Other threads go on until the process ends: one still unpacking may add a file to the folder
// while it is removed, so the removal is tried again until the folder is gone.
void removeWhileOthersWrite(const fs::path& folder) {
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::error_code error;
    fs::remove_all(folder, error);
    if (!error || !fs::exists(folder, error)) {
      return;
    }
  }
}

}  // namespace

void removeOnInterrupt(const fs::path& folder) {
  sigset_t taken;
  sigemptyset(&taken);
  for (const int signal : kEndSignals) {
    if (!ignoredByStarter(signal)) {
      sigaddset(&taken, signal);
    }
  }
  // The cleanup thread starts with every taken signal blocked and waits for them.
  pthread_sigmask(SIG_BLOCK, &taken, nullptr);
  std::thread waiter([folder, taken, files = pendingFiles()] {
    int signal = 0;
    while (sigwait(&taken, &signal) != 0) {
    }
    files->removeAll();
    removeWhileOthersWrite(folder);
    _exit(128 + signal);
  });
  cleanupThread = waiter.native_handle();
  waiter.detach();
  if (sigismember(&taken, SIGPIPE) == 1) {
    struct sigaction forward {};
    forward.sa_handler = forwardBrokenPipe;
    sigemptyset(&forward.sa_mask);
    forward.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &forward, nullptr);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_UNBLOCK, &pipe, nullptr);
  }
}

RemovedOnInterrupt::RemovedOnInterrupt(fs::path file) : file_(std::move(file)) {
  const auto files = pendingFiles();
  const std::lock_guard lock(files->mutex);
  files->holders.push_back(this);
}

RemovedOnInterrupt::~RemovedOnInterrupt() {
  const auto files = pendingFiles();
  const std::lock_guard lock(files->mutex);
  std::erase(files->holders, this);
}

}  // namespace flk::shell
