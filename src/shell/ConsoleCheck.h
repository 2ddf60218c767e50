#pragma once

#include <string>
#include <vector>

#include "shell/CheckSession.h"
#include "shell/CommandLine.h"
#include "shell/ExitCode.h"

namespace flk::shell {

// Checks one archive and leaves "<base>.pdf" (no findings) or "<base>.log" (findings) in the
// result folder, removing the other kind left there by an earlier check of the same archive. The
// session must have been created in console mode. Returns the program's exit code.
int RunConsoleCheck(CheckSession& session, const std::vector<std::string>& arguments);

}  // namespace flk::shell
