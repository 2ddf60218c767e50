/*
 * Runs checks in forked worker processes, each joined to the pool by a socket pair. submit marks a
 * ready worker busy and sends it a path; wait polls the sockets, and receive turns the lines that
 * came into ready marks or finished checks and frees the worker again. A worker found gone is
 * reaped in wait, and its unfinished check is reported without an outcome. The worker list has no
 * lock, so calls on one pool must not overlap.
 */
#include "batch/ProcessPool.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>

#include "batch/WorkerProtocol.h"

namespace flk::batch {
namespace {

// One send may take only part of the bytes, so the rest is sent again. MSG_NOSIGNAL makes a worker
// that is gone a false here instead of a SIGPIPE that would end the pool's process.
bool sendAll(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) {
      continue;
    }
    if (sent <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

}  // namespace

void endWithCoordinator(const std::filesystem::path& workFolder) {
  std::thread([workFolder] {
    // sigwait needs the signal blocked in every thread, or its default action could end the
    // process before the folder is removed. This thread inherits the caller's mask, as do threads
    // started later.
    sigset_t gone;
    sigemptyset(&gone);
    sigaddset(&gone, kCoordinatorGone);
    int signal = 0;
    while (::sigwait(&gone, &signal) != 0) {
    }
    std::error_code ignored;
    std::filesystem::remove_all(workFolder, ignored);
    ::_exit(128 + signal);
  }).detach();
}

ProcessPool::~ProcessPool() {
  close();
}

std::optional<ProcessPool::Worker> ProcessPool::spawn() const {
  int sockets[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
    return std::nullopt;
  }
  // Everything the child needs is prepared before the fork.
  const std::string program = command_.program.string();
  // argv points into these strings, so the vector must not change once the pointers are taken.
  std::vector<std::string> texts{program};
  texts.insert(texts.end(), command_.arguments.begin(), command_.arguments.end());
  std::vector<char*> argv;
  for (auto& text : texts) {
    argv.push_back(text.data());
  }
  argv.push_back(nullptr);

  // Taken before the fork, so that the child can tell by its parent's number whether the
  // coordinator is still there.
  const pid_t coordinator = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Held back until the worker waits for it, so that it can never end the worker unprepared.
    sigset_t gone;
    sigemptyset(&gone);
    sigaddset(&gone, kCoordinatorGone);
    ::sigprocmask(SIG_BLOCK, &gone, nullptr);
    ::prctl(PR_SET_PDEATHSIG, kCoordinatorGone);
    if (::getppid() != coordinator) {
      ::_exit(127);  // the coordinator died before the line above could take effect
    }
    // Ignored signals stay ignored through execv, so the worker program starts with them off.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      ::signal(signal, SIG_IGN);
    }
    // dup2 leaves close-on-exec off on the copies. The original descriptors close at execv, so a
    // worker holds no other worker's socket open.
    if (::dup2(sockets[1], STDIN_FILENO) < 0 || ::dup2(sockets[1], STDOUT_FILENO) < 0) {
      ::_exit(127);
    }
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(sockets[1]);
  if (pid < 0) {
    ::close(sockets[0]);
    return std::nullopt;
  }
  Worker worker;
  worker.pid = pid;
  worker.socket = sockets[0];
  return worker;
}

std::size_t ProcessPool::start(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (auto worker = spawn()) {
      workers_.push_back(std::move(*worker));
    }
  }
  // wait drops a worker that ends before it is ready and does not replace it, so such a worker
  // cannot hold up this loop. Checks that wait returns here are discarded, so start belongs before
  // the first submit.
  while (std::any_of(workers_.begin(), workers_.end(), [](const Worker& w) { return !w.ready; })) {
    wait(std::chrono::milliseconds(250));
  }
  return workers_.size();
}

bool ProcessPool::hasIdleWorker() const {
  return std::any_of(workers_.begin(), workers_.end(),
                     [](const Worker& w) { return w.ready && !w.archive; });
}

std::size_t ProcessPool::busyWorkers() const {
  return static_cast<std::size_t>(std::count_if(
      workers_.begin(), workers_.end(), [](const Worker& w) { return w.archive.has_value(); }));
}

bool ProcessPool::submit(const std::filesystem::path& archive) {
  for (Worker& worker : workers_) {
    if (worker.ready && !worker.archive) {
      // Set before sending, so that even a failed send leads to a finished check without outcome
      // for this archive.
      worker.archive = archive;
      // A worker that cannot be reached is found gone by the next wait.
      sendAll(worker.socket, archive.string() + '\0');
      return true;
    }
  }
  return false;
}

bool ProcessPool::receive(Worker& worker, std::vector<FinishedCheck>& finished) {
  char buffer[512];
  const ssize_t got = ::recv(worker.socket, buffer, sizeof buffer, 0);
  if (got < 0 && errno == EINTR) {
    return true;
  }
  if (got <= 0) {
    return false;
  }
  // A read can end inside a line, so the unfinished tail stays for the next call: after "12 0\n3"
  // one check is finished and "3" is kept.
  worker.received.append(buffer, static_cast<std::size_t>(got));
  std::size_t lineEnd = 0;
  while ((lineEnd = worker.received.find('\n')) != std::string::npos) {
    const std::string line = worker.received.substr(0, lineEnd);
    worker.received.erase(0, lineEnd + 1);
    if (line == kWorkerReady) {
      worker.ready = true;
    } else if (worker.archive) {
      finished.push_back({*worker.archive, parseWorkerReply(line)});
      worker.archive.reset();
    }
  }
  return true;
}

void ProcessPool::reap(Worker& worker) {
  ::close(worker.socket);
  int status = 0;
  while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
  }
}

std::vector<FinishedCheck> ProcessPool::wait(std::chrono::milliseconds timeout) {
  std::vector<FinishedCheck> finished;
  std::vector<pollfd> polled;
  for (const Worker& worker : workers_) {
    polled.push_back({worker.socket, POLLIN, 0});
  }
  if (::poll(polled.data(), polled.size(), static_cast<int>(timeout.count())) <= 0) {
    return finished;
  }
  std::vector<Worker> replacements;
  // polled and workers_ match by index. Removing gone workers and adding replacements therefore
  // waits until the loop is over.
  for (std::size_t i = 0; i < polled.size(); ++i) {
    if (polled[i].revents == 0 || receive(workers_[i], finished)) {
      continue;
    }
    Worker& gone = workers_[i];
    reap(gone);
    if (gone.archive) {
      finished.push_back({*gone.archive, std::nullopt});
    }
    // A worker that was ready once is replaced; one that never started is not tried again.
    if (gone.ready) {
      if (auto replacement = spawn()) {
        replacements.push_back(std::move(*replacement));
      }
    }
    gone.pid = -1;
  }
  std::erase_if(workers_, [](const Worker& w) { return w.pid < 0; });
  std::move(replacements.begin(), replacements.end(), std::back_inserter(workers_));
  return finished;
}

void ProcessPool::close() {
  // Every worker's input is ended first, so that they finish side by side; reap then waits for
  // them one after another.
  for (Worker& worker : workers_) {
    ::shutdown(worker.socket, SHUT_WR);
  }
  for (Worker& worker : workers_) {
    reap(worker);
  }
  workers_.clear();
}

}  // namespace flk::batch
