#pragma once

namespace flk::shell {

// Exit codes of the console program. A check that ran and left its protocol ends with 0 whatever
// it found; codes 2 to 5 mean that no protocol of a check was produced. 6: the check ran and left
// its protocol, but its outcome could not be mailed.
enum ExitCode : int {
  kExitChecked = 0,
  kExitBadCommandLine = 2,
  kExitStartupRefused = 3,
  kExitNotChecked = 4,
  kExitResultNotWritten = 5,
  kExitMailNotSent = 6,
};

}  // namespace flk::shell
