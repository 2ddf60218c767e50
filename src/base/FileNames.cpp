/*
 * Works on registry file names: strips extensions and finds the personal-data file that belongs to
 * a main file.
 */
#include <filesystem>

#include "base/FileNames.h"
#include "platform/FileSearch.h"
#include "platform/TextEncoding.h"

namespace flk::base {

std::string FileBaseName(const std::string& path) {
  const std::filesystem::path file(path);
  const std::string name = file.filename().string();
  const std::string extension = file.extension().string();
  // Only the last extension goes: "a.b.xml" gives "a.b".
  return name.substr(0, name.size() - extension.size());
}

std::string removeExtensionText(const std::string& name, const std::string& extension) {
  // An empty text would match at every position without advancing, and the loop below would never
  // end.
  if (extension.empty()) {
    return name;
  }
  const std::string upperName = platform::toUpperText(name);
  const std::string upperExtension = platform::toUpperText(extension);
  // Case folding keeps byte lengths for the Latin and Cyrillic letters that file names hold.
  if (upperName.size() != name.size()) {
    return name;
  }
  std::string result;
  std::size_t from = 0;
  // Positions found in the upper-case copy are used to cut the original: "a.xml.XML" without
  // ".xml" gives "a".
  for (auto at = upperName.find(upperExtension); at != std::string::npos;
       at = upperName.find(upperExtension, from)) {
    result += name.substr(from, at - from);
    from = at + upperExtension.size();
  }
  return result + name.substr(from);
}

std::string FindPersonalFile(const std::string& mainFileName) {
  if (mainFileName.find_first_not_of(" \t") == std::string::npos) {
    return {};
  }
  const auto folder = std::filesystem::path(mainFileName).parent_path();
  const auto lookUp = [&](const std::string& candidate) {
    const auto found = platform::findFiles(folder.empty() ? "." : folder, candidate + ".XML");
    return found.empty() ? std::string() : found.front().string();
  };
  // Tries L before the whole name, then replaces ever more of the prefix: for "DPM1" it looks up
  // "LDPM1", "LPM1" and "LM1", stopping at the first hit.
  std::string candidate = "L" + FileBaseName(mainFileName);
  std::string found = lookUp(candidate);
  for (int attempt = 0; attempt < 4 && found.empty() && candidate.size() > 1; ++attempt) {
    candidate.erase(0, 1);
    candidate[0] = 'L';
    found = lookUp(candidate);
  }
  return found;
}

}  // namespace flk::base
