#include <gtest/gtest.h>

#include "TestFolders.h"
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

}  // namespace
}  // namespace flk::tools
