#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace flk::platform {

// Matches a file name against a mask with '*' and '?' without regard to letter case, as the
// Windows shell does ("F003-*.xml" finds "f003-2024.XML").
bool matchesMask(std::string_view name, std::string_view mask);

// Regular files (not folders) directly in the folder whose names match the mask, sorted by name.
std::vector<std::filesystem::path> findFiles(const std::filesystem::path& folder,
                                             std::string_view mask);

// Recursive variant for folder scans.
std::vector<std::filesystem::path> findFilesRecursive(const std::filesystem::path& folder,
                                                      std::string_view mask);

}  // namespace flk::platform
