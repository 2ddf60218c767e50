/*
 * Finds files by wildcard mask in one folder or a whole tree. Both searches open their iterator
 * and hand it to collect, which filters by matchesMask; a folder that cannot be opened gives an
 * empty list.
 */
#include "platform/FileSearch.h"

#include <algorithm>
#include <system_error>

#include "platform/TextEncoding.h"

namespace flk::platform {
namespace {

// Greedy match that remembers the last "*". On a mismatch the star takes one more character and
// matching resumes behind it: for "aab" and "*ab" the first try fails at the second "a", and the
// retry from there succeeds. Going back to the last star is enough, so there is no recursion.
bool matchFrom(std::string_view name, std::string_view mask) {
  std::size_t n = 0;
  std::size_t m = 0;
  std::size_t starMask = std::string_view::npos;
  std::size_t starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  // Stars left over at the end of the mask match nothing at all.
  while (m < mask.size() && mask[m] == '*') {
    ++m;
  }
  return m == mask.size();
}

template <typename Iterator>
std::vector<std::filesystem::path> collect(Iterator iterator, std::string_view mask) {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  for (auto it = iterator; it != Iterator(); it.increment(error)) {
    // A failing step ends the scan, and the files found so far are still returned.
    if (error) {
      break;
    }
    if (it->is_regular_file(error) && matchesMask(it->path().filename().string(), mask)) {
      found.push_back(it->path());
    }
  }
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

bool matchesMask(std::string_view name, std::string_view mask) {
  // As on Windows, this mask also takes names without a dot.
  if (mask == "*.*") {
    return true;
  }
  return matchFrom(toUpperText(name), toUpperText(mask));
}

std::vector<std::filesystem::path> findFiles(const std::filesystem::path& folder,
                                             std::string_view mask) {
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  if (error) {
    return {};
  }
  return collect(it, mask);
}

std::vector<std::filesystem::path> findFilesRecursive(const std::filesystem::path& folder,
                                                      std::string_view mask) {
  std::error_code error;
  std::filesystem::recursive_directory_iterator it(folder, error);
  if (error) {
    return {};
  }
  return collect(it, mask);
}

}  // namespace flk::platform
