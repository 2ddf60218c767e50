#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace flk::shell {

// True when the arguments hold the switch "cons" with a leading "-" or "/", in any letter case.
bool hasConsoleSwitch(const std::vector<std::string>& arguments);

struct ConsoleArguments {
  std::string archivePath;
  // Folder for the protocol; empty means the current folder.
  std::filesystem::path resultFolder;
  // "--protocol": the FLK_P protocol archive is written beside the result too.
  bool protocol = false;
  // Why the command line is refused; empty when it names what to check.
  std::string refusal;
};

// The console switch may stand anywhere; of the other arguments the first is the archive and the
// second, when given, the result folder. With the archive alone the protocol goes to the current
// folder, or to the archive's own folder when the second argument is "/CONS". Double quotes are
// removed from both. The switch "--protocol" may stand anywhere, once. No archive, a second switch
// or a third argument are refused.
ConsoleArguments parseConsoleArguments(std::vector<std::string> arguments);

// "--checks [--format text|tsv] [--period YYYY-MM]": the coverage report of the federal checks.
struct ChecksArguments {
  bool tsv = false;
  int year = 0;
  int month = 0;
  // Why the command line is refused; empty when it names a report.
  std::string refusal;
};

// True when the first argument is "--checks".
bool isChecksCommand(const std::vector<std::string>& arguments);
// Reads the options after "--checks"; the period is the given month when none is named.
ChecksArguments parseChecksArguments(const std::vector<std::string>& arguments, int currentYear,
                                     int currentMonth);

}  // namespace flk::shell
