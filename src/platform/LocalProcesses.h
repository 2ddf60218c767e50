#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace flk::platform {

// The name of this machine ("localhost" when it has none). Folders and files named after a
// process carry it too where several machines may share the folder (a home or result folder on a
// network share): a process number means something only on its own machine.
std::string hostName();

// True while a process of this machine with the number exists (also when it belongs to another
// user).
bool processAlive(pid_t pid);

// The process number a whole text names; none for anything else.
std::optional<pid_t> processNumber(std::string_view text);

}  // namespace flk::platform
