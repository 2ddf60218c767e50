/*
 * Runs the licence path from end to end: small XML files are parsed into five tables, the tables
 * are registered in a local database, a query for one organisation walks the tree, and the rows
 * become keys of the K008 book. The fixture prepares everything up to the query, so each test only
 * picks an organisation code and compares the result.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "LicenceFixture.h"
#include "nsi/LicenceReference.h"
#include "nsi/LocalDatabase.h"
#include "nsi/NsiPak.h"

namespace flk::nsi {
namespace {

using test::NsiFixture;

class LicenceReference : public ::testing::Test {
 protected:
  // The order matters: the files must exist before loadLicSprav reads them, and the tables must be
  // registered before a query can name them.
  LicenceReference() {
    test::writeLicenceFiles(nsi);
    tables = loadLicSprav(nsi.nsi());
    registerLicenceTables(database, tables);
  }

  // Goes through ReloadK008 instead of joining the columns here, so the tests compare the very
  // keys that the book holds.
  std::set<std::string> keysOf(std::string_view codeMo) const {
    TNsiPak pak;
    pak.ReloadK008(queryLicences(database, codeMo));
    std::set<std::string> keys;
    for (const auto& [key, entry] : pak.book("K008")->FValDic()) {
      keys.insert(key);
    }
    return keys;
  }

  NsiFixture nsi;
  LicenceTables tables;
  LocalDatabase database;
};

// The node with ID "x" is dropped, leaving 13 of 14, and the third zap of K008 has no LIC, leaving
// 2 of 3. The branch items add up as 11 + 1 = 12.
TEST_F(LicenceReference, LoadsTheFiveTablesAndSkipsUnreadableNodes) {
  EXPECT_EQ(tables.V003.rowCount(), 13u);
  EXPECT_EQ(tables.V003_PROF.rowCount(), 11u);
  EXPECT_EQ(tables.V003_SPEC.rowCount(), 1u);
  EXPECT_EQ(tables.K008.rowCount(), 2u);
  EXPECT_EQ(tables.K008_MO_BRANCHES.rowCount(), 12u);
  const auto top = tables.V003.find("ID", "1");
  ASSERT_TRUE(top);
  EXPECT_EQ(top->text("IS_GROUP"), "True");
  EXPECT_TRUE(top->isNull("IERARH"));
  EXPECT_EQ(tables.K008_MO_BRANCHES.text(0, "CODE_PODR"), "0001");
}

TEST_F(LicenceReference, QueryColumnsInOrder) {
  const MemTable rows = queryLicences(database, "010001");
  ASSERT_EQ(rows.fieldCount(), 4u);
  EXPECT_EQ(rows.fields()[0].name, "code_mo");
  EXPECT_EQ(rows.fields()[1].name, "profmedhelp");
  EXPECT_EQ(rows.fields()[2].name, "uslmedhelp_code");
  EXPECT_EQ(rows.fields()[3].name, "VIDMEDHELP_CODE");
}

TEST_F(LicenceReference, TreeGivesExactlyTheLicensedCombinations) {
  const std::set<std::string> expected{"010001,97,1,12", "010001,5,3,12", "010001,7,2,12",
                                       "010001,70,1,13", "010001,97,3,"};
  EXPECT_EQ(keysOf("010001"), expected);
}

TEST_F(LicenceReference, OtherOrganisationsAndUnknownCodes) {
  EXPECT_EQ(keysOf("010002"), (std::set<std::string>{"010002,55,1,12"}));
  EXPECT_TRUE(keysOf("999999").empty());
  // The quotes are part of the value looked for, so the condition inside it selects nothing.
  EXPECT_TRUE(keysOf("010001' or '1'='1").empty());
}

// The first load fails because there is no K008 file, the second because that file is now present
// but malformed.
TEST(LoadLicSprav, MissingFileFailsTheLoading) {
  NsiFixture nsi;
  nsi.write("V003-1.xml", "<packet/>");
  EXPECT_THROW(loadLicSprav(nsi.nsi()), std::runtime_error);
  nsi.write("K008-1.xml", "<packet><zap>");
  EXPECT_THROW(loadLicSprav(nsi.nsi()), std::runtime_error);
}

}  // namespace
}  // namespace flk::nsi
