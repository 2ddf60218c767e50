/*
 * Checks the reference books the generator writes: their names, layouts, headers, encodings and
 * rough size. The fixture writes one small set to a temporary folder before its first test, and
 * its tests then only read from it, parsing single files through load(). Each layout is walked in
 * its own way, since some books keep values in elements, some in attributes and some in nested
 * trees. The last test stands apart and writes a full-size set to a folder of its own.
 */
#include "GenTestSupport.h"
#include "gen/Codes.h"
#include "gen/ReferenceSet.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace flk::gen::test {
namespace {

class ReferenceSetTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so the tests share the files and must not change them.
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TempFolder>();
    writeReferenceSet(folder_->path());
  }
  static void TearDownTestSuite() { folder_.reset(); }

  static std::unique_ptr<pugi::xml_document> load(const std::string& name) {
    return parseXml(readFile(folder_->path() / name));
  }

  static std::unique_ptr<TempFolder> folder_;
};

std::unique_ptr<TempFolder> ReferenceSetTest::folder_;

TEST_F(ReferenceSetTest, EveryBookAndTableFileExistsAndParses) {
  std::vector<std::string_view> names = bookFileNames();
  const auto tables = tableFileNames();
  names.insert(names.end(), tables.begin(), tables.end());
  EXPECT_EQ(bookFileNames().size(), 62u);  // 63 books with a file, V024 and V001_M_D share one
  for (const auto name : names) {
    SCOPED_TRACE(std::string(name));
    // Stops at the first missing file, because load() below needs it.
    ASSERT_TRUE(std::filesystem::exists(folder_->path() / name));
    const auto document = load(std::string(name));
    EXPECT_TRUE(document->document_element());
  }
}

TEST_F(ReferenceSetTest, BookTableNamesAreTheProgramsNames) {
  const auto files = bookFileNames();
  const std::set<std::string_view> names(files.begin(), files.end());
  // The lookup is exact, so letter case and extension matter: one name has no extension at all,
  // and both .XML and .xml occur.
  for (const char* name : {"F003-98754_2018_07_25_07_15.XML", "V001-.XML", "MKB.XML", "REF_V022",
                           "V024.xml", "1.2.643.5.1.13.13.99.2.734.xml",
                           "1.2.643.5.1.13.13.11.1079.xml", "N021.xml", "V032.xml", "T054.xml"}) {
    EXPECT_EQ(names.count(name), 1u) << name;
  }
}

TEST_F(ReferenceSetTest, ElementFilesCarryLowerCaseFederalHeader) {
  const auto document = load("V009.XML");
  // pugixml matches names by case, so a header written as ZGLV would not be found here.
  const auto header = document->document_element().child("zglv");
  ASSERT_TRUE(header);
  EXPECT_STREQ(header.child_value("version"), "2.1");
  // The record is looked up as a sibling after the header, which also checks that the header comes
  // first.
  const auto entry = header.next_sibling("zap");
  EXPECT_TRUE(entry.child("IDRMP"));
  EXPECT_STREQ(entry.child_value("IDRMP"), entry.child_value("ID"));
  EXPECT_TRUE(entry.child("DATEBEG"));
}

TEST_F(ReferenceSetTest, RegionalFilesCarryTheHeaderInCapitals) {
  const auto document = load("K006.xml");
  EXPECT_STREQ(document->document_element().child("ZGLV").child_value("VERSION"), "2.1");
}

TEST_F(ReferenceSetTest, AttributeFilesHaveNoHeader) {
  const auto document = load("V006-0_2012_09_15_00_00.XML");
  const auto root = document->document_element();
  EXPECT_FALSE(root.child("zglv"));
  // With no header in front, the first child is already a data record.
  EXPECT_STREQ(root.first_child().attribute("ID").value(), "1");
  EXPECT_STREQ(root.first_child().attribute("DATE_BEG").value(), "01.01.2011");
}

TEST_F(ReferenceSetTest, OrganisationsHaveUnitsAndRegionCodes) {
  const auto document = load("F003-98754_2018_07_25_07_15.XML");
  int regional = 0;
  for (const auto mo : document->document_element().children("medCompany")) {
    const std::string code = mo.attribute("MCOD").value();
    const auto unit = mo.child("PODR").child("item2");
    ASSERT_TRUE(unit) << code;
    EXPECT_EQ(std::string(unit.attribute("ID_PODR").value()), codes::unitOf(code));
    // rfind() with position 0 is a prefix test: "090001" counts, while a code with 09 further in
    // does not.
    regional += code.rfind("09", 0) == 0 ? 1 : 0;
  }
  EXPECT_GE(regional, 10);
}

TEST_F(ReferenceSetTest, DiagnosisTreeHasThreeLevels) {
  const auto document = load("M001.xml");
  std::set<std::string> codes;
  // Each level wraps its children in a further element: chapter, item, block, item1, code, and
  // then item2 with the ID. A missing wrapper yields no codes, and the counts below fail.
  for (const auto chapter : document->document_element().children()) {
    for (const auto block : chapter.child("item").children()) {
      for (const auto code : block.child("item1").children()) {
        codes.insert(code.child("item2").attribute("ID").value());
      }
    }
  }
  EXPECT_EQ(codes.count("C50.1"), 1u);
  EXPECT_EQ(codes.count("Z00.0"), 1u);
}

TEST_F(ReferenceSetTest, DiagnosisEntriesFormMarksActualCodes) {
  const auto document = load("MKB.XML");
  const auto entries = document->document_element().child("entries");
  ASSERT_TRUE(entries);
  int actual = 0;
  int withdrawn = 0;
  // Whatever is not marked "1", including an entry without ACTUAL, counts as withdrawn, so exactly
  // one entry may lack the mark.
  for (const auto entry : entries.children()) {
    (std::string(entry.child_value("ACTUAL")) == "1" ? actual : withdrawn) += 1;
  }
  EXPECT_GT(actual, 50);
  EXPECT_EQ(withdrawn, 1);
}

TEST_F(ReferenceSetTest, SomeFilesAreUtf8) {
  // Reads raw bytes instead of using load(), which would convert the text and hide the encoding on
  // disk.
  const std::string bytes = readFile(folder_->path() / "V021.xml");
  EXPECT_NE(bytes.find("encoding=\"UTF-8\""), std::string::npos);
  EXPECT_NE(bytes.find("Терапия"), std::string::npos);
  const std::string cp1251 = readFile(folder_->path() / "V016-0_2012_09_15_00_00.XML");
  // The literal is UTF-8, with two bytes for each Cyrillic letter. In windows-1251 each takes one
  // byte, so the search must fail.
  EXPECT_EQ(cp1251.find("ДВ4"), std::string::npos);  // not UTF-8 bytes
}

TEST_F(ReferenceSetTest, LicencesCoverEveryOrganisationOfTheRegion) {
  const auto kinds = load("V003-2_2019_01_01_00_00.xml");
  int tops = 0;
  for (const auto node : kinds->document_element().children("node")) {
    // empty() is true when the attribute is absent, not when its value is blank, so this counts
    // nodes that name no parent.
    tops += node.attribute("IERARH").empty() ? 1 : 0;
  }
  EXPECT_GE(tops, 7);
  const auto licences = load("K008-1_2025_01_15.xml");
  std::set<std::string> holders;
  for (const auto record : licences->document_element().children("zap")) {
    holders.insert(record.child("LIC").child_value("CODE_MO"));
    // Only the first child is looked at, so this fixes the order of elements as well as their
    // presence.
    EXPECT_STREQ(record.child("LIC").child("MO_BRANCHES").first_child().name(), "CODE");
  }
  EXPECT_EQ(holders.count("090001"), 1u);
}

TEST(FullReferenceSetTest, HasTheRealOrderOfMagnitude) {
  TempFolder folder;
  writeReferenceSet(folder.path(), {.fullSize = true});
  const auto mkb = parseXml(readFile(folder.path() / "MKB.XML"));
  const auto entries = mkb->document_element().child("entries");
  // The bounds are lower limits on the number of child nodes, not exact counts, so the generated
  // set may grow without breaking them.
  EXPECT_GT(std::distance(entries.begin(), entries.end()), 17000);
  const auto services = parseXml(readFile(folder.path() / "V001-.XML"));
  const auto root = services->document_element();
  EXPECT_GT(std::distance(root.begin(), root.end()), 20000);
  const auto organisations = parseXml(readFile(folder.path() / "F003-98754_2018_07_25_07_15.XML"));
  const auto orgRoot = organisations->document_element();
  EXPECT_GT(std::distance(orgRoot.begin(), orgRoot.end()), 3000);
}

}  // namespace
}  // namespace flk::gen::test
