#pragma once

// What the benchmarks measure of one phase, and how: the best of several runs, each phase in a
// child process of its own so that its peak resident memory is its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace flk::bench {

// Wall-clock and processor seconds of one phase, the peak resident memory of its process and a
// count the phase reports.
struct Cost {
  double wall = 1e300;
  double cpu = 1e300;
  long peakKilobytes = 0;
  long long count = 0;
  bool measured = false;

  long peakMegabytes() const { return peakKilobytes / 1024; }
};

inline Cost timed(int runs, const std::function<long long()>& work) {
  using Clock = std::chrono::steady_clock;
  Cost best;
  for (int run = 0; run < runs; ++run) {
    const auto start = Clock::now();
    const std::clock_t cpuStart = std::clock();
    best.count = work();
    best.cpu = std::min(best.cpu, static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    best.wall = std::min(best.wall, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

// Runs the phase in a child process: its figures come back through a pipe, its peak memory from
// the child's resource usage.
inline Cost inChild(const std::function<Cost()>& phase) {
  int channel[2];
  if (pipe(channel) != 0) {
    return {};
  }
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const Cost cost = phase();
    const ssize_t written = write(channel[1], &cost, sizeof cost);
    _exit(written == static_cast<ssize_t>(sizeof cost) ? 0 : 1);
  }
  close(channel[1]);
  Cost cost;
  const bool read = child > 0 && ::read(channel[0], &cost, sizeof cost) == sizeof cost;
  close(channel[0]);
  int status = 0;
  rusage usage{};
  if (child > 0) {
    wait4(child, &status, 0, &usage);
  }
  cost.measured = read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  cost.peakKilobytes = usage.ru_maxrss;
  return cost;
}

// Runs a program to its end, best of several runs: wall-clock time, the processor time of the
// program and the peak resident memory of its process. Not measured when any run fails.
inline Cost programCost(int runs, const std::vector<const char*>& command) {
  using Clock = std::chrono::steady_clock;
  Cost best;
  best.measured = true;
  std::vector<char*> arguments;
  for (const char* argument : command) {
    arguments.push_back(const_cast<char*>(argument));
  }
  arguments.push_back(nullptr);
  for (int run = 0; run < runs && best.measured; ++run) {
    std::fflush(stdout);
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
      if (run > 0) {
        // What the program prints is the same every run: shown once.
        std::freopen("/dev/null", "w", stdout);
      }
      execv(arguments.front(), arguments.data());
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    best.measured = child > 0 && wait4(child, &status, 0, &usage) == child && WIFEXITED(status) &&
                    WEXITSTATUS(status) == 0;
    const auto seconds = [](const timeval& time) {
      return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    best.wall = std::min(best.wall, std::chrono::duration<double>(Clock::now() - start).count());
    best.cpu = std::min(best.cpu, seconds(usage.ru_utime) + seconds(usage.ru_stime));
    best.peakKilobytes = std::max(best.peakKilobytes, usage.ru_maxrss);
  }
  return best;
}

}  // namespace flk::bench
