/*
 * Gives the batch tests their archives, an in-process check session, snapshots of result folders
 * and a handle on the program running as a child process. The child's standard output comes
 * through a pipe: readLine cuts it into lines and keeps each one, finish drains the rest and
 * collects the exit code, and archiveLines turns the kept lines into a map by path. A child that
 * was not finished is killed and collected by the destructor.
 */
#include "BatchTestSupport.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "gen/SampleArchive.h"

namespace flk::batch::test {

namespace fs = std::filesystem;

gen::RegistryOptions sampleOptions(int packet, std::set<std::string> faults) {
  gen::RegistryOptions options;
  options.packet = packet;
  options.records = 20;
  // The packet number is also the seed, so two archives of one packet with different faults start
  // from the same seed.
  options.seed = static_cast<std::uint64_t>(packet);
  options.faults = std::move(faults);
  return options;
}

fs::path writeArchive(const fs::path& folder, const gen::RegistryOptions& options) {
  return gen::writeSampleArchive(folder, options).archive;
}

void ActingHost::processEvents() {
  RecordingHost::processEvents();
  // Calling an empty std::function throws, so a host without an action skips this.
  if (act) {
    act();
  }
}

// The session is built on the host, so the host must be declared before it; destruction then runs
// the other way round. If FormCreate fails, the constructor throws and the destructor with its
// FormClose does not run.
WiredSession::WiredSession()
    : engine_(std::make_unique<app::Engine>()),
      host_(std::make_unique<ActingHost>()),
      session_(std::make_unique<shell::CheckSession>(*host_, kProgramFolder, true)) {
  app::wireSession(*session_, *host_, *engine_);
  // Set after wireSession, so the wiring cannot replace it, and before FormCreate.
  session_->startup.isNeedUpdate = [] { return shell::UpdateAnswer::Current; };
  if (!session_->FormCreate()) {
    throw std::runtime_error("the reference set did not load");
  }
}

WiredSession::~WiredSession() {
  session_->FormClose();
}

std::map<std::string, std::string> folderFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  // Each entry is read as a file, so this suits only a folder without subfolders.
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = flk::test::readFile(entry.path());
  }
  return files;
}

std::map<std::string, std::string> treeFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      // The relative path as key keeps files of one name in different subfolders apart.
      files[entry.path().lexically_relative(folder).string()] = flk::test::readFile(entry.path());
    }
  }
  return files;
}

RunningProgram::RunningProgram(const std::vector<std::string>& arguments,
                               const fs::path& programFolder,
                               const std::vector<std::string>& launcher) {
  std::vector<std::string> texts(launcher);
  texts.push_back((programFolder / "flk").string());
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  const std::string program = texts.front();
  std::vector<char*> argv;
  for (auto& text : texts) {
    // argv points into the strings of texts, so texts must not change from here until exec.
    argv.push_back(text.data());
  }
  argv.push_back(nullptr);
  int ends[2];
  if (::pipe(ends) != 0) {
    return;
  }
  // The child makes itself leader of a new process group, which lets signalGroup reach its
  // children but not the test. Exit code 127 means that exec failed. The parent closes its copy of
  // the write end, or reading would never come to an end.
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setpgid(0, 0);
    ::dup2(ends[1], STDOUT_FILENO);
    ::close(ends[0]);
    ::close(ends[1]);
    ::execvp(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(ends[1]);
  out_ = ends[0];
}

RunningProgram::~RunningProgram() {
  // finish sets pid_ to -1, so a process already collected is not signalled again.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    finish();
  }
}

std::optional<std::string> RunningProgram::readLine(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // Text already received is searched first, since one read may bring several lines: after
    // "a\nb\n" the next call returns b without waiting. A last piece without a line break is not
    // returned.
    const auto end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      lines_.push_back(line);
      return line;
    }
    // Only the time left is waited for, so output that arrives in fragments cannot stretch the
    // timeout.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd polled{out_, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&polled, 1, static_cast<int>(left.count())) <= 0) {
      return std::nullopt;
    }
    char buffer[4096];
    const ssize_t got = ::read(out_, buffer, sizeof buffer);
    if (got <= 0) {
      return std::nullopt;
    }
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

void RunningProgram::signal(int number) const {
  ::kill(pid_, number);
}

void RunningProgram::signalGroup(int number) const {
  ::kill(-pid_, number);
}

int RunningProgram::finish() {
  // Draining comes before waitpid because a child blocked on a full pipe would never exit. The
  // output ends only when every process holding the write end has closed it.
  while (readLine(std::chrono::minutes(5))) {
  }
  ::close(out_);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<std::string, BatchLine> archiveLines(const std::vector<std::string>& lines) {
  std::map<std::string, BatchLine> byPath;
  for (const std::string& line : lines) {
    std::istringstream fields(line);
    std::string path;
    BatchLine parsed;
    // A line counts only with three tab-separated fields. The summary has no tab, so its second
    // getline fails and it is skipped.
    if (std::getline(fields, path, '\t') && std::getline(fields, parsed.state, '\t') &&
        std::getline(fields, parsed.rows)) {
      EXPECT_TRUE(byPath.emplace(path, parsed).second) << "checked twice: " << path;
    }
  }
  return byPath;
}

}  // namespace flk::batch::test
