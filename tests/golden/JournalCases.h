#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "gen/RegistryOptions.h"

namespace flk::golden {

// One generated archive whose journal is kept: the name of its journal file and how the
// generator writes the archive.
struct JournalCase {
  std::string name;
  gen::RegistryOptions options;
};

// Every kind from both senders over periods of the current format, the two older formats, and
// each named fault of the generator in the registry its own tests plant it in. The same list on
// every run: fixed seeds, no dependence on the date.
std::vector<JournalCase> journalCases();

// A line saying what the archive is, for the head of its journal file.
std::string describe(const JournalCase& journalCase);

// How a test names the case in its messages.
void PrintTo(const JournalCase& journalCase, std::ostream* stream);

}  // namespace flk::golden
