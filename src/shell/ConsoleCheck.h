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

// Checks one archive as the console does after start-up: a failure that breaks the run off
// becomes the journal's last row, so the findings so far are kept. True when the run broke off.
bool CheckArchiveInConsole(CheckSession& session, const std::string& archivePath);

}  // namespace flk::shell
