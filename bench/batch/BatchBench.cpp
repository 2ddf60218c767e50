// Measures the console batch ("flk --batch") over a folder of generated archives.
//
//   flk_batch_bench [ARCHIVES [RECORDS]]
//
// Writes ARCHIVES archives (200 when not given) of RECORDS records each (100 when not given), a
// quarter of them with planted faults, then runs the program's console batch over them twice: with
// one worker and with one worker per core. It prints the wall time of both, their ratio, and the
// peak memory of the whole process tree (the batch and its workers) in each run.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "gen/SampleArchive.h"
#include "platform/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kProgram = fs::path(FLK_PROGRAM_DIR) / "flk";

// Resident kilobytes of the process and of every process below it.
long treeResidentKilobytes(pid_t pid) {
  long total = 0;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) {
      total += std::stol(line.substr(6));
    }
  }
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                         "/children");
  for (pid_t child = 0; children >> child;) {
    total += treeResidentKilobytes(child);
  }
  return total;
}

struct Measured {
  double seconds = 0;
  long peakKilobytes = 0;
  int exitCode = -1;
};

// Runs the console batch with the worker count, its output thrown away, sampling the memory of its
// process tree every 10 ms.
Measured runBatch(const fs::path& inbox, const fs::path& protocols, unsigned jobs) {
  fs::remove_all(protocols);
  fs::create_directories(protocols);
  const std::string program = kProgram.string();
  std::vector<std::string> texts{program,  "--batch",           inbox.string(), protocols.string(),
                                 "--jobs", std::to_string(jobs)};
  std::vector<char*> argv;
  for (auto& text : texts) {
    argv.push_back(text.data());
  }
  argv.push_back(nullptr);

  Measured measured;
  std::fflush(stdout);  // the child must not print what the parent has buffered
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    measured.peakKilobytes = std::max(measured.peakKilobytes, treeResidentKilobytes(pid));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  measured.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  measured.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return measured;
}

// A whole positive count, or nothing.
std::optional<int> countOf(std::string_view text) {
  int count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size() || count < 1) {
    return std::nullopt;
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  const auto archives = argc > 1 ? countOf(argv[1]) : 200;
  const auto records = argc > 2 ? countOf(argv[2]) : 100;
  if (argc > 3 || !archives || !records) {
    std::fprintf(stderr, "usage: flk_batch_bench [ARCHIVES [RECORDS]]\n");
    const bool asked = std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h";
    return asked ? 0 : 2;
  }
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const flk::platform::ScratchFolder scratch("flk-batch-bench");
  const fs::path& folder = scratch.path();
  const fs::path inbox = folder / "in";

  const auto start = Clock::now();
  for (int i = 0; i < *archives; ++i) {
    flk::gen::RegistryOptions options;
    options.packet = 1 + i % 99;
    options.month = 1 + (i / 99) % 12;
    options.records = *records;
    options.seed = static_cast<std::uint64_t>(i + 1);
    if (i % 4 == 3) {
      options.faults = {"wrong-sum"};
    }
    flk::gen::writeSampleArchive(inbox / ("part" + std::to_string(i % 10)), options);
  }
  std::printf("generated %d archives of %d records in %.2f s\n", *archives, *records,
              std::chrono::duration<double>(Clock::now() - start).count());

  const Measured one = runBatch(inbox, folder / "one", 1);
  const Measured all = runBatch(inbox, folder / "all", cores);
  std::printf("one worker:       %8.2f s  peak %6ld MB (exit %d)\n", one.seconds,
              one.peakKilobytes / 1024, one.exitCode);
  std::printf("%2u workers:       %8.2f s  peak %6ld MB (exit %d)\n", cores, all.seconds,
              all.peakKilobytes / 1024, all.exitCode);
  std::printf("speed-up with all cores: %.2f (ideal %u)\n", one.seconds / all.seconds, cores);
  return one.exitCode == 1 && all.exitCode == 1 ? 0 : 1;
}
