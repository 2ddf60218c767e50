#include <gtest/gtest.h>

#include "NsiFixture.h"
#include "nsi/ReferenceFiles.h"
#include "nsi/ReferenceFolder.h"

namespace flk::nsi {
namespace {

// The file list taken once finds what a search of the folder finds, mask by mask.
TEST(ReferenceFolder, FindsWhatTheFolderSearchFinds) {
  test::NsiFixture nsi;
  for (const char* name : {"f003-2024.XML", "F003-2019.xml", "V009.XML", "V001-.XML", "N007.xml"}) {
    nsi.write(name, "<packet/>");
  }
  std::filesystem::create_directories(nsi.nsi() / "V010.xml");
  const ReferenceFolder folder(nsi.nsi());
  for (const char* mask :
       {"F003-*.xml", "v009.xml", "V001-.XML", "N00?.xml", "V010*.xml", "M001*.xml", "*.*"}) {
    EXPECT_EQ(folder.firstMatching(mask), firstFileMatching(nsi.nsi(), mask)) << mask;
  }
}

// A book's file parsed for a table is handed to the book once; any other file is never kept.
TEST(ReferenceFolder, KeepsABooksFileForTheBookOnly) {
  test::NsiFixture nsi;
  nsi.write("V009.XML", "<packet><rec ID=\"1\"/></packet>");
  nsi.write("F010.xml", "<packet/>");
  ReferenceFolder folder(nsi.nsi());
  const auto bookFile = folder.share(nsi.nsi() / "V009.XML");
  ASSERT_NE(bookFile->document, nullptr);
  EXPECT_EQ(folder.take(nsi.nsi() / "V009.XML"), bookFile);
  EXPECT_NE(folder.take(nsi.nsi() / "V009.XML"), bookFile);
  const auto other = folder.share(nsi.nsi() / "F010.xml");
  EXPECT_NE(folder.share(nsi.nsi() / "F010.xml"), other);
}

// A file that does not parse is handed back with its reason, and parsed again when asked again.
TEST(ReferenceFolder, UnreadableFileIsNotKept) {
  test::NsiFixture nsi;
  nsi.write("V009.XML", "<packet>");
  ReferenceFolder folder(nsi.nsi());
  const auto broken = folder.share(nsi.nsi() / "V009.XML");
  EXPECT_EQ(broken->document, nullptr);
  EXPECT_FALSE(broken->error.empty());
  EXPECT_NE(folder.take(nsi.nsi() / "V009.XML"), broken);
}

}  // namespace
}  // namespace flk::nsi
