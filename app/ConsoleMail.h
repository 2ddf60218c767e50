#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/CheckSession.h"

namespace flk::app {

// The switch "--mail ADDRESS" of the console: the address when the switch was given, or why the
// command line is refused (no address after it).
struct MailSwitch {
  std::optional<std::string> address;
  std::string refusal;
};

// Removes the switch and its address from the console arguments.
MailSwitch takeMailSwitch(std::vector<std::string>& arguments);

// After the console check the protocol archive is written to the work folder and the outcome is
// mailed to the address with the account of the settings; the outcome is printed (a failure with
// its reason on standard error). The archive is gone with the work folder however the program
// ends, so it never stays beside the results.
void installConsoleMail(shell::CheckSession& session, std::string address);

}  // namespace flk::app
