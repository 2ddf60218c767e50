#pragma once

#include <filesystem>
#include <string>

#include "base/ErrorJournal.h"

namespace flk::protocol::test {

// A journal with a row about the personal-data file, two about the main file (one with empty
// position cells) and one with no place in a file.
base::ErrorJournal sampleJournal();

// Standard output of a command line; empty when it could not run.
std::string commandOutput(const std::string& command);

// The bytes open with the windows-1251 XML declaration and hold no second one (a repeated
// declaration makes the file ill-formed for every strict parser).
bool startsWithTheOnlyDeclaration(const std::string& bytes);

// A main registry file of the current format with its account header.
std::string sampleRegistry(const std::string& accountExtras = {});

}  // namespace flk::protocol::test
