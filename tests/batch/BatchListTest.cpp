/*
 * Exercises the list of archives a batch works through, from the file name rule up to how a row
 * looks. Files reach the list in two ways: a folder scan that applies the name rule, and single
 * additions that only need the file to exist. Real files in temporary folders back both, since the
 * list looks at the disk. The last test fixes the text and colour shown for each row state.
 */
#include <gtest/gtest.h>

#include "TestFolders.h"
#include "batch/ArchiveFolder.h"
#include "batch/BatchList.h"

namespace flk::batch {
namespace {

namespace fs = std::filesystem;

// The prefix is matched with its case, the extension without it. HMx.OMS passes, so nothing
// between the two is checked.
TEST(BatchArchiveName, BeginsWithCapitalHmAndEndsInOmsOfAnyCase) {
  const std::pair<const char*, bool> cases[] = {
      {"HM010001T09001_240101.OMS", true},      {"HM010001T09001_240101.oms", true},
      {"HM010001T09001_240101.Oms", true},      {"HMx.OMS", true},
      {"hm010001T09001_240101.OMS", false},     {"Hm010001T09001_240101.OMS", false},
      {"CM010001T09001_240101.OMS", false},     {"HM010001T09001_240101.ZIP", false},
      {"HM010001T09001_240101.OMS.bak", false}, {"HM010001T09001_240101", false},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(isBatchArchiveName(name), expected) << name;
  }
}

TEST(BatchList, AddingAFolderTakesItsArchivesAndThoseOfItsSubfolders) {
  const flk::test::TempFolder folder;
  for (const char* name : {"HM1.OMS", "sub/HM2.oms", "sub/deeper/HM3.OmS", "hm4.OMS", "sub/hm5.oms",
                           "sub/CM6.OMS", "HM7.zip"}) {
    fs::create_directories((folder / name).parent_path());
    flk::test::writeFile(folder / name, "x");
  }
  fs::create_directories(folder / "HM8.OMS");  // a folder is no archive

  BatchList list;
  // Seven files and one folder are offered and three files count: hm4 and hm5 fail on the
  // lower-case prefix, CM6 on another prefix, HM7 on its extension.
  EXPECT_EQ(list.addFolder(folder.path()), 3u);
  std::vector<fs::path> files;
  for (const auto& row : list.rows()) {
    files.push_back(row.file);
    EXPECT_EQ(row.state, RowState::Queued);
  }
  // The comparison includes the order: a folder's own archive comes before those deeper down.
  EXPECT_EQ(files, (std::vector{folder / "HM1.OMS", folder / "sub/HM2.oms",
                                folder / "sub/deeper/HM3.OmS"}));
}

TEST(BatchList, AddsExistingFilesAsQueuedKeepsDuplicatesAndIgnoresMissingOnes) {
  const flk::test::TempFolder folder;
  flk::test::writeFile(folder / "any.zip", "x");
  BatchList list;
  // A .zip is accepted here because the name rule belongs to the folder scan, not to single
  // additions.
  EXPECT_TRUE(list.addFile(folder / "any.zip"));
  EXPECT_TRUE(list.addFile(folder / "any.zip"));
  EXPECT_FALSE(list.addFile(folder / "missing.OMS"));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].file, folder / "any.zip");
  // Removing row 0 takes just one of the two equal entries, and an index past the end changes
  // nothing, so one row is left.
  list.remove(0);
  list.remove(5);
  EXPECT_EQ(list.size(), 1u);
  list.clear();
  EXPECT_TRUE(list.empty());
}

TEST(RowState, TextsAndBackgroundsOfTheFourStates) {
  struct Case {
    RowState state;
    const char* text;
    Rgb background;
  };
  const Case cases[] = {
      {RowState::Queued, "Очередь", {252, 224, 81}},
      {RowState::Checking, "Проверка...", {219, 232, 255}},
      {RowState::Passed, "Проверка успешно пройдена", {152, 255, 152}},
      {RowState::Failed, "Проверка завершилась с ошибками", {245, 210, 198}},
  };
  for (const auto& c : cases) {
    const RowStateLook& look = lookOf(c.state);
    EXPECT_EQ(look.text, c.text);
    EXPECT_EQ(look.background.red, c.background.red) << c.text;
    EXPECT_EQ(look.background.green, c.background.green) << c.text;
    EXPECT_EQ(look.background.blue, c.background.blue) << c.text;
  }
}

}  // namespace
}  // namespace flk::batch
