#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace flk::protocol {

// Writes a zip archive holding one file, stored under its bare name (no folder), replacing an
// archive of the same path. Returns an empty text on success, otherwise why it failed.
std::string writeSingleFileArchive(const std::filesystem::path& archivePath,
                                   std::string_view entryName, std::string_view content);

}  // namespace flk::protocol
