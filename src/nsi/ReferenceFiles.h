#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace flk::nsi {

// The first file of the folder whose name matches the mask without regard to letter case (files
// are taken in name order, so the choice among several matches is the same on every run).
std::optional<std::filesystem::path> firstFileMatching(const std::filesystem::path& folder,
                                                       std::string_view mask);

}  // namespace flk::nsi
