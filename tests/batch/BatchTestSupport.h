#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestFolders.h"
#include "Wiring.h"
#include "batch/RowState.h"
#include "gen/RegistryOptions.h"
#include "shell/RecordingHost.h"

namespace flk::batch::test {

inline const std::filesystem::path kProgramFolder = FLK_PROGRAM_DIR;

// A small generated archive of the packet with the named faults.
gen::RegistryOptions sampleOptions(int packet, std::set<std::string> faults = {});
// Writes the archive into the folder; its path.
std::filesystem::path writeArchive(const std::filesystem::path& folder,
                                   const gen::RegistryOptions& options);

// A host that can act while a check runs, as a window's stop button does between records.
class ActingHost : public shell::RecordingHost {
 public:
  void processEvents() override;
  std::function<void()> act;
};

// A session wired like the program's, over the program folder's reference set.
class WiredSession {
 public:
  WiredSession();
  ~WiredSession();
  shell::CheckSession& session() { return *session_; }
  ActingHost& host() { return *host_; }

 private:
  std::unique_ptr<app::Engine> engine_;
  std::unique_ptr<ActingHost> host_;
  std::unique_ptr<shell::CheckSession> session_;
};

// File name to content of every file in the folder.
std::map<std::string, std::string> folderFiles(const std::filesystem::path& folder);
// Path relative to the folder to content of every file in the folder and its subfolders.
std::map<std::string, std::string> treeFiles(const std::filesystem::path& folder);

// The program started with the arguments in a process group of its own, its standard output read
// line by line. A launcher, when given, starts it: the launcher's words come first, then the
// program and its arguments.
class RunningProgram {
 public:
  explicit RunningProgram(const std::vector<std::string>& arguments,
                          const std::filesystem::path& programFolder = kProgramFolder,
                          const std::vector<std::string>& launcher = {});
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // The next line, or nothing when none came within the timeout or the output ended.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout);
  void signal(int number) const;
  // The signal to the program and every process it started, as a terminal's hangup reaches them.
  void signalGroup(int number) const;
  pid_t pid() const { return pid_; }
  // Reads the rest of the output and returns the exit code (-1 when killed by a signal).
  int finish();
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
  std::vector<std::string> lines_;
};

// One output line of the console batch: path, state text and number of journal rows.
struct BatchLine {
  std::string state;
  std::string rows;
};
// The archive lines of the output by path (the summary is left out).
std::map<std::string, BatchLine> archiveLines(const std::vector<std::string>& lines);

}  // namespace flk::batch::test
