#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace flk::batch {

// A registry archive a folder contributes to the batch: the name begins with "HM" (letter case
// as given) and the extension is ".OMS" in any letter case.
bool isBatchArchiveName(std::string_view fileName);

// Every such file of the folder and all its subfolders, sorted by path.
std::vector<std::filesystem::path> findBatchArchives(const std::filesystem::path& folder);

}  // namespace flk::batch
