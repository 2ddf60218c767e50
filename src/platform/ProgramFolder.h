#pragma once

#include <filesystem>

namespace flk::platform {

// Folder of the running program file; nsi, tmp, config.ini and the updater live beside it.
std::filesystem::path programFolder();

}  // namespace flk::platform
