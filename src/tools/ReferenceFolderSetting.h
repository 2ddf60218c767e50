#pragma once

#include <filesystem>
#include <string_view>

#include "platform/ProgramPlaces.h"

namespace flk::tools {

// The key of config.ini that names the folder of the reference books when they are not in "nsi"
// beside the program (a folder shared by the fund's machines, say).
inline constexpr std::string_view kFoldersSection = "Folders";
inline constexpr std::string_view kReferenceFolderKey = "Nsi";

// The places of the program in its folder (platform::programPlaces) with the reference folder its
// settings name; a relative folder is taken from the program folder.
platform::ProgramPlaces placesWithSettings(const std::filesystem::path& programFolder);

}  // namespace flk::tools
