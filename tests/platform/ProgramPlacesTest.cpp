/*
 * Checks where the program keeps its files in its two modes: beside itself, or in the user's
 * folders once a marker file lies next to it. Each test works on a fresh program folder, and the
 * second one steers the result through HOME and the XDG variables. Those belong to the whole
 * process, so a guard object puts the former values back when its scope ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "TestFolders.h"
#include "platform/LocalProcesses.h"
#include "platform/ProgramPlaces.h"

namespace flk::platform {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object, or removes it (no value).
class EnvironmentValue {
 public:
  EnvironmentValue(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The former value is copied into a string before set() runs, because the pointer from getenv
    // may not outlive a change of the environment. If the variable was not set, before_ stays
    // empty and the destructor removes the variable again.
    if (const char* before = std::getenv(name)) {
      before_ = before;
    }
    set(value);
  }
  ~EnvironmentValue() { set(before_); }
  EnvironmentValue(const EnvironmentValue&) = delete;
  EnvironmentValue& operator=(const EnvironmentValue&) = delete;

 private:
  void set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // Only the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> before_;
};

TEST(ProgramPlaces, WritableFolderKeepsEverythingBesideTheProgram) {
  const test::TempFolder program;
  const ProgramPlaces places = programPlaces(program.path());
  EXPECT_FALSE(places.perUser);
  EXPECT_EQ(places.programFolder, program.path());
  EXPECT_EQ(places.referenceFolder, program / "nsi");
  EXPECT_EQ(places.settingsFile, program / "config.ini");
  EXPECT_EQ(places.workRoot, program / "tmp");
  EXPECT_EQ(places.answerFolder, program.path());
}

struct UserFoldersCase {
  const char* title;
  std::optional<std::string> config;  // XDG_CONFIG_HOME; relative values do not count
  std::optional<std::string> cache;   // XDG_CACHE_HOME
  std::string settingsUnder;          // the folder of flk/config.ini
  std::string cacheUnder;             // the folder of flk/<host name>
};

TEST(ProgramPlaces, InstalledProgramKeepsStateInTheUsersFolders) {
  const test::TempFolder program;
  // The marker's presence alone switches the mode; its content is empty.
  test::writeFile(program / kPerUserMarker, "");
  const std::string home = "/home/operator";
  const UserFoldersCase cases[] = {
      {"base directories set", "/srv/conf", "/srv/cache", "/srv/conf", "/srv/cache"},
      {"base directories not set", std::nullopt, std::nullopt, home + "/.config", home + "/.cache"},
      {"relative base directories", "conf", "cache", home + "/.config", home + "/.cache"},
      {"empty base directories", "", "", home + "/.config", home + "/.cache"},
  };
  const EnvironmentValue homeValue("HOME", home);
  for (const auto& c : cases) {
    // Both guards end with each round, in reverse order, so no case sees the values of the one
    // before.
    const EnvironmentValue config("XDG_CONFIG_HOME", c.config);
    const EnvironmentValue cache("XDG_CACHE_HOME", c.cache);
    const ProgramPlaces places = programPlaces(program.path());
    EXPECT_TRUE(places.perUser) << c.title;
    EXPECT_EQ(places.programFolder, program.path()) << c.title;
    EXPECT_EQ(places.referenceFolder, program / "nsi") << c.title;
    EXPECT_EQ(places.settingsFile, fs::path(c.settingsUnder) / "flk/config.ini") << c.title;
    EXPECT_EQ(places.workRoot, fs::path(c.cacheUnder) / "flk" / hostName()) << c.title;
    // In this mode answers go to the work folder, for example /srv/cache/flk/ plus the host name
    // in the first case, and not beside the program.
    EXPECT_EQ(places.answerFolder, places.workRoot) << c.title;
  }
}

}  // namespace
}  // namespace flk::platform
