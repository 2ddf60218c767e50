#pragma once

#include <filesystem>

namespace flk::platform {

// Where the program finds its parts and keeps what it writes. A program folder its user may write
// (a developer build, a portable copy) keeps everything beside the program. An installed program
// (the package puts a marker file beside it) and a program folder the user may not write keep each
// user's state in the user's own folders: the settings in $XDG_CONFIG_HOME/flk, the work folders
// and the updater's answer in $XDG_CACHE_HOME/flk/<host name>, so that machines sharing one home
// folder never take each other's work folders for abandoned ones.
struct ProgramPlaces {
  // The program and its updater.
  std::filesystem::path programFolder;
  // The reference books; the program only reads them.
  std::filesystem::path referenceFolder;
  // config.ini
  std::filesystem::path settingsFile;
  // Each process unpacks into its own folder <workRoot>/<process id>.
  std::filesystem::path workRoot;
  // The updater leaves its answer here; the lock that takes turns on it lives here too.
  std::filesystem::path answerFolder;
  bool perUser = false;
};

// The file beside the program that makes it keep its state in the user's folders.
inline constexpr const char* kPerUserMarker = "per-user";

ProgramPlaces besideProgram(const std::filesystem::path& programFolder);
ProgramPlaces inUserFolders(const std::filesystem::path& programFolder);
// In the user's folders when the marker is beside the program or its folder is not writable.
ProgramPlaces programPlaces(const std::filesystem::path& programFolder);

// $XDG_CONFIG_HOME, or ~/.config when it is not set or not an absolute path.
std::filesystem::path userConfigFolder();
// $XDG_CACHE_HOME, or ~/.cache.
std::filesystem::path userCacheFolder();

}  // namespace flk::platform
