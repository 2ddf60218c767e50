/*
 * Checks name masks on plain strings first, then the folder search that applies one to real files
 * in a temporary folder.
 */
#include <gtest/gtest.h>

#include "TestFolders.h"
#include "platform/FileSearch.h"

namespace flk::platform {
namespace {

TEST(FileSearch, MasksIgnoreLetterCase) {
  EXPECT_TRUE(matchesMask("f003-2024.XML", "F003-*.xml"));
  EXPECT_TRUE(matchesMask("V009.xml", "V009.XML"));
  EXPECT_TRUE(matchesMask("a.b", "*.*"));
  EXPECT_TRUE(matchesMask("K006_1.xml", "K006*.xml"));
  // A mask without a star has to cover the whole name.
  EXPECT_FALSE(matchesMask("V0091.xml", "V009.XML"));
  EXPECT_FALSE(matchesMask("F003.xml", "F003-*.xml"));
}

TEST(FileSearch, FindsFilesNotFolders) {
  const test::TempFolder folder;
  test::writeFile(folder / "b.XML", "");
  test::writeFile(folder / "a.xml", "");
  std::filesystem::create_directories(folder / "c.xml");
  const auto found = findFiles(folder.path(), "*.xml");
  ASSERT_EQ(found.size(), 2U);
  // b.XML is written first, so a.xml at index 0 shows name order.
  EXPECT_EQ(found[0].filename(), "a.xml");
}

}  // namespace
}  // namespace flk::platform
