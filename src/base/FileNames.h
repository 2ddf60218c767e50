#pragma once

#include <string>

namespace flk::base {

// File name part of a path without its extension.
std::string FileBaseName(const std::string& path);
// Removes every occurrence of the extension text from the name, ignoring letter case.
std::string removeExtensionText(const std::string& name, const std::string& extension);
// Path of the personal-data file of a main registry file, or empty.
std::string FindPersonalFile(const std::string& mainFileName);

}  // namespace flk::base
