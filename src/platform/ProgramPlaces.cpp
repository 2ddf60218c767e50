/*
 * Decides whether the program keeps its settings and temporary files beside its program file or in
 * the user's own folders. programPlaces makes the choice and one of two builders fills the result;
 * nsi stays under the program folder either way. The user folders come from the XDG variables, or
 * else from defaults under the home folder.
 */
#include "platform/ProgramPlaces.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/LocalProcesses.h"

namespace flk::platform {
namespace {

namespace fs = std::filesystem;

fs::path homeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return home;
  }
  if (const passwd* account = getpwuid(getuid());
      account != nullptr && account->pw_dir != nullptr) {
    return account->pw_dir;
  }
  return fs::current_path();
}

// A base directory variable; relative values are ignored, as the base directory rules ask.
fs::path baseFolder(const char* variable, const char* underHome) {
  if (const char* value = std::getenv(variable); value != nullptr && *value == '/') {
    return value;
  }
  return homeFolder() / underHome;
}

}  // namespace

fs::path userConfigFolder() {
  return baseFolder("XDG_CONFIG_HOME", ".config");
}

fs::path userCacheFolder() {
  return baseFolder("XDG_CACHE_HOME", ".cache");
}

ProgramPlaces besideProgram(const fs::path& programFolder) {
  return {programFolder,         programFolder / "nsi", programFolder / "config.ini",
          programFolder / "tmp", programFolder,         false};
}

ProgramPlaces inUserFolders(const fs::path& programFolder) {
  // The host name keeps machines that share a home folder apart in the cache.
  const fs::path cache = userCacheFolder() / "flk" / hostName();
  return {
      programFolder, programFolder / "nsi", userConfigFolder() / "flk" / "config.ini", cache, cache,
      true};
}

ProgramPlaces programPlaces(const fs::path& programFolder) {
  std::error_code ignored;
  // The marker selects the user folders even where the program folder is writable; a failed check
  // counts as no marker.
  const bool installed = fs::exists(programFolder / kPerUserMarker, ignored);
  // AT_EACCESS tests the effective user, the one that file writes are checked against.
  const bool writable = faccessat(AT_FDCWD, programFolder.c_str(), W_OK, AT_EACCESS) == 0;
  return installed || !writable ? inUserFolders(programFolder) : besideProgram(programFolder);
}

}  // namespace flk::platform
