#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace flk::app {

// "--checks [--format text|tsv] [--period YYYY-MM]": which checks of the fund's lists Q015 and
// Q016 in the reference folder, in force in the period (the current month when none is
// named), the rule tables raise. Writes the report to out; returns the process's exit code.
int runChecksCommand(const std::vector<std::string>& arguments,
                     const std::filesystem::path& nsiFolder, std::ostream& out, std::ostream& err);

}  // namespace flk::app
