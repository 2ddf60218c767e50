#pragma once

#include "gen/RegistryOptions.h"

#include <filesystem>
#include <string>
#include <vector>

namespace flk::gen {

struct WrittenArchive {
  std::filesystem::path archive;  // the .OMS file
  std::string mainFile;           // XML names inside it
  std::string personalFile;
  std::string staffFile;             // empty without a staff file
  std::vector<std::string> entries;  // every entry in archive order
};

// Generates a registry archive for the options into the folder (created when missing) and
// returns what was written. Throws std::invalid_argument for options that name no valid archive
// (unknown kind or fault) and std::runtime_error when the archive cannot be written.
WrittenArchive writeSampleArchive(const std::filesystem::path& folder,
                                  const RegistryOptions& options = {});

// The archive's base name (without ".OMS") the options give.
std::string archiveBaseName(const RegistryOptions& options);

}  // namespace flk::gen
