#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "shell/CheckSession.h"

namespace flk::shell {

// True when the arguments hold the switch "cons" with a leading "-" or "/", in any letter case.
bool hasConsoleSwitch(const std::vector<std::string>& arguments);

struct ConsoleArguments {
  std::string archivePath;
  // Folder for the protocol; empty means the current folder.
  std::filesystem::path resultFolder;
};

// The archive is the first argument; the second is the result folder, or "/CONS" for the
// archive's own folder. Double quotes are removed from both.
ConsoleArguments parseConsoleArguments(const std::vector<std::string>& arguments);

// Checks one archive and leaves "<base>.pdf" (no findings) or "<base>.log" (findings) in the
// result folder. The session must have been created in console mode.
void RunConsoleCheck(CheckSession& session, const std::vector<std::string>& arguments);

}  // namespace flk::shell
