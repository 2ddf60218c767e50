#pragma once

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "batch/ArchiveChecker.h"

namespace flk::batch {

// How a check worker process is started (see WorkerProtocol.h).
struct WorkerCommand {
  std::filesystem::path program;
  std::vector<std::string> arguments;
};

struct FinishedCheck {
  std::filesystem::path archive;
  std::optional<CheckOutcome> outcome;  // empty when the worker ended without answering
};

// The signal a worker gets when the process that started it dies, however it dies. A worker
// starts with it blocked and takes it with endWithCoordinator.
inline constexpr int kCoordinatorGone = SIGUSR2;

// The worker's side: once the coordinator is gone, the work folder (the unpacked registry holds
// personal data) is removed and the worker ends with 128 + the signal's number. Call before any
// other thread starts.
void endWithCoordinator(const std::filesystem::path& workFolder);

// Check worker processes, each talking over a socket that is its standard input and output. A
// worker that dies during a check is replaced. Workers ignore SIGINT, SIGTERM and SIGHUP, so that
// a check in progress ends normally when the program is interrupted, the terminal closes or a
// service manager stops the whole group; they end when their input closes, and at once with
// kCoordinatorGone when the pool's process dies.
class ProcessPool {
 public:
  explicit ProcessPool(WorkerCommand command) : command_(std::move(command)) {}
  ~ProcessPool();
  ProcessPool(const ProcessPool&) = delete;
  ProcessPool& operator=(const ProcessPool&) = delete;

  // Starts the workers and waits until each is ready or gone; the number ready.
  std::size_t start(std::size_t count);
  bool hasIdleWorker() const;
  std::size_t busyWorkers() const;
  // Workers alive (ready or starting).
  std::size_t liveWorkers() const { return workers_.size(); }
  // Hands the archive to an idle worker; false when there is none.
  bool submit(const std::filesystem::path& archive);
  // Waits at most the timeout for answers; the checks that finished.
  std::vector<FinishedCheck> wait(std::chrono::milliseconds timeout);
  // Closes the workers' input and waits for them to end.
  void close();

 private:
  struct Worker {
    pid_t pid = -1;
    int socket = -1;
    bool ready = false;
    std::string received;
    std::optional<std::filesystem::path> archive;  // the check in progress
  };

  std::optional<Worker> spawn() const;
  // Reads what the worker sent; false when it is gone.
  bool receive(Worker& worker, std::vector<FinishedCheck>& finished);
  static void reap(Worker& worker);

  WorkerCommand command_;
  std::vector<Worker> workers_;
};

}  // namespace flk::batch
