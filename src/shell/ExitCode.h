#pragma once

namespace flk::shell {

// Exit codes of the console program. A check that ran and left its protocol ends with 0 whatever
// it found; every other code means that no protocol of a check was produced.
enum ExitCode : int {
  kExitChecked = 0,
  kExitBadCommandLine = 2,
  kExitStartupRefused = 3,
  kExitNotChecked = 4,
  kExitResultNotWritten = 5,
};

}  // namespace flk::shell
