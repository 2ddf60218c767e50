/*
 * Checks that Settings reads values by section and key from config.ini, falls back to empty or
 * given defaults, and keeps the other values when it saves a change. The last test covers how
 * placesWithSettings turns the section [Folders] into the reference folder.
 */
#include <gtest/gtest.h>

#include "TestFolders.h"
#include "tools/ReferenceFolderSetting.h"
#include "tools/Settings.h"

namespace flk::tools {
namespace {

TEST(Settings, MissingKeysReadAsDefaultsAndValuesSurviveASave) {
  const test::TempFolder folder;
  test::writeFile(folder / "config.ini", "[Mail]\nHost=smtp.example.org\nTimeout=25\n");
  Settings settings(folder / "config.ini");
  EXPECT_EQ(settings.value("Mail", "Host"), "smtp.example.org");
  EXPECT_EQ(settings.value("Mail", "Port"), "");
  EXPECT_EQ(settings.integerValue("Mail", "Timeout", 10), 25);
  // Timeout exists just in [Mail], so asking another section for it gives the default.
  EXPECT_EQ(settings.integerValue("Other", "Timeout", 10), 10);
  settings.setValue("LastAdresses", "adr1", "Отдел@example.org");
  ASSERT_TRUE(settings.save());
  const Settings reread(folder / "config.ini");
  EXPECT_EQ(reread.value("LastAdresses", "adr1"), "Отдел@example.org");
  EXPECT_EQ(reread.value("Mail", "Host"), "smtp.example.org");
}

TEST(Settings, MissingFileReadsEmpty) {
  const test::TempFolder folder;
  const Settings settings(folder / "config.ini");
  EXPECT_EQ(settings.value("Mail", "Host"), "");
}

TEST(Settings, SavingMakesTheUsersConfigurationFolder) {
  const test::TempFolder home;
  // The folders .config and flk do not exist yet, so save() has to make them before it can write.
  Settings settings(home / ".config/flk/config.ini", home / ".config/flk/secret.key");
  settings.setValue("Mail", "Host", "smtp.example.org");
  ASSERT_TRUE(settings.save());
  EXPECT_EQ(Settings(home / ".config/flk/config.ini").value("Mail", "Host"), "smtp.example.org");
}

TEST(Settings, ReferenceFolderComesFromTheSettings) {
  struct Case {
    const char* written;  // the line of the section [Folders]; empty: none
    std::filesystem::path expected;
  };
  const test::TempFolder program;
  // Without an Nsi line the folder is nsi beside the program. An absolute path is taken as it is,
  // and a relative one starts from the program folder, not from the current one.
  const Case cases[] = {
      {"", program / "nsi"},
      {"Nsi=/srv/flk/nsi", "/srv/flk/nsi"},
      {"Nsi=books/2025", program / "books/2025"},
  };
  for (const auto& c : cases) {
    test::writeFile(program / "config.ini", std::string("[Folders]\n") + c.written + "\n");
    const auto places = placesWithSettings(program.path());
    EXPECT_EQ(places.referenceFolder, c.expected) << c.written;
    EXPECT_EQ(places.settingsFile, program / "config.ini") << c.written;
  }
}

}  // namespace
}  // namespace flk::tools
