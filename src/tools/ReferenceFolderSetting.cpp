/*
 * Lets the settings file override the default reference folder; the places are worked out first
 * because they say where that file is.
 */
#include "tools/ReferenceFolderSetting.h"

#include <string>

#include "tools/Settings.h"

namespace flk::tools {

platform::ProgramPlaces placesWithSettings(const std::filesystem::path& programFolder) {
  platform::ProgramPlaces places = platform::programPlaces(programFolder);
  const std::string named =
      Settings(places.settingsFile).value(kFoldersSection, kReferenceFolderKey);
  if (!named.empty()) {
    // An absolute path on the right of the operator replaces the program folder altogether.
    places.referenceFolder = programFolder / named;
  }
  return places;
}

}  // namespace flk::tools
