#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace flk::platform {

// Starts a program without waiting for it. Hidden programs get no terminal: their standard
// streams go to /dev/null. Returns false when the program could not be started.
bool startProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::filesystem::path& workingFolder, bool hidden);

}  // namespace flk::platform
