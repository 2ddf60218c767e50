#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/CheckSession.h"

namespace flk::app {

// Removes the switch "--mail ADDRESS" from the console arguments; the address when it was given.
std::optional<std::string> takeMailSwitch(std::vector<std::string>& arguments);

// After the console check the protocol archive is written to the result folder and the outcome is
// mailed to the address with the account of "config.ini" beside the program; the outcome is
// printed (a failure with its reason on standard error).
void installConsoleMail(shell::CheckSession& session, std::string address);

}  // namespace flk::app
