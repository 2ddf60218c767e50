/*
 * Answers questions about this machine and its processes through system calls and strict number
 * parsing.
 */
#include "platform/LocalProcesses.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>

namespace flk::platform {

std::string hostName() {
  std::array<char, 256> name{};
  if (gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0') {
    return "localhost";
  }
  return name.data();
}

bool processAlive(pid_t pid) {
  // Signal 0 sends nothing and just tests the target; EPERM means it exists but may not be
  // signalled.
  return kill(pid, 0) == 0 || errno == EPERM;
}

std::optional<pid_t> processNumber(std::string_view text) {
  pid_t pid = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), pid);
  // Stopping before the end refuses texts such as "12a"; zero and negative numbers are refused
  // because kill() gives them a group meaning.
  if (failure != std::errc() || end != text.data() + text.size() || pid <= 0) {
    return std::nullopt;
  }
  return pid;
}

}  // namespace flk::platform
