#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace flk::platform {

// A program started without waiting for it. Its end is collected in the background, so it never
// stays behind as a zombie.
class StartedProgram {
 public:
  explicit StartedProgram(pid_t pid, bool ownGroup);
  // Ends the program at once, with everything it started when it runs in a group of its own;
  // nothing happens once it has ended.
  void kill() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// Starts a program. Hidden programs get no terminal: their standard streams go to /dev/null, and
// they run in a process group of their own, so kill() reaches what they start. No value when the
// program could not be started.
std::optional<StartedProgram> startProgram(const std::filesystem::path& program,
                                           const std::vector<std::string>& arguments,
                                           const std::filesystem::path& workingFolder, bool hidden);

}  // namespace flk::platform
