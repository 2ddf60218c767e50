/*
 * A personal data file is written to a temporary folder and read back into a PersonalTable, which
 * is then queried directly or through a RecordingFlk that copies one person into its patient data.
 * Other tests build a table row by row, read it through PendingPersonalTable or load it from a
 * path that does not exist. Together they fix which persons are kept, how cells are looked up and
 * what an unknown person leaves behind.
 */
#include <gtest/gtest.h>

#include "RecordingFlk.h"
#include "TestFolders.h"
#include "logic/Dates.h"
#include "logic/PendingPersonalTable.h"
#include "logic/PersonalTable.h"
#include "platform/TextEncoding.h"

namespace flk::logic {
namespace {

using test::RecordingFlk;

// Persons 1 and 4 convert, while 2 and 3 each carry one value that does not. Person 1 fills many
// fields, with DOST given twice; person 4 has no DOCTYPE, to show the default.
const char* const kPersons = R"(<?xml version="1.0" encoding="windows-1251"?>
<PERS_LIST>
  <ZGLV><VERSION>3.2</VERSION><FILENAME>LM090001T09_24051</FILENAME></ZGLV>
  <PERS><ID_PAC>1</ID_PAC><FAM>Иванов</FAM><IM>Иван</IM><OT>Иванович</OT><W>1</W>
    <DR>2000-03-01</DR><DOST>1</DOST><DOST>3</DOST><DOCTYPE>14</DOCTYPE><DOCSER>45 06</DOCSER>
    <DOCNUM>123456</DOCNUM><SNILS>112-233-445 95</SNILS><FAM_P>Петров</FAM_P></PERS>
  <PERS><ID_PAC>2</ID_PAC><FAM>Сидорова</FAM><W>2</W><DR>2001-02-30</DR></PERS>
  <PERS><ID_PAC>3</ID_PAC><FAM>Кузнецова</FAM><W>x</W><DR>2001-02-03</DR></PERS>
  <PERS><ID_PAC>4</ID_PAC><FAM>Смирнова</FAM><W>2</W><DR>1990-12-31</DR></PERS>
</PERS_LIST>)";

class PersonalTableTest : public testing::Test {
 protected:
  void SetUp() override {
    // The literal is UTF-8 but its declaration says windows-1251, so the bytes are converted
    // before writing; otherwise the Cyrillic names would be read wrongly.
    flk::test::writeFile(folder_ / "LM090001T09_24051.XML", platform::utf8ToCp1251(kPersons));
    persons_ = LoadPersonalTable(folder_ / "LM090001T09_24051.XML");
  }
  flk::test::TempFolder folder_;
  PersonalTable persons_;
};

TEST_F(PersonalTableTest, LeavesOutPersonsWhoseDataDoNotConvert) {
  EXPECT_EQ(persons_.rowCount(), 2U);
  EXPECT_TRUE(persons_.find("1"));
  EXPECT_FALSE(persons_.find("2"));  // 30 February
  EXPECT_FALSE(persons_.find("3"));  // sex is no number
  ASSERT_TRUE(persons_.find("4"));
  // Repeated DOST elements are joined into one cell with a semicolon after each value, the last
  // one included. LoadPatientInfo splits the cell again and leaves no empty entry at the end.
  EXPECT_EQ(persons_.get(*persons_.find("1"), "DOST"), "1;3;");
  EXPECT_EQ(persons_.get(*persons_.find("4"), "DOCTYPE"), "0");
}

TEST_F(PersonalTableTest, LoadPatientInfoFillsThePatient) {
  RecordingFlk flk("HM090001T09_24051", &persons_);
  // Set before loading to show that LoadPatientInfo leaves pr_nov as it was, although it fills the
  // other fields from the table.
  flk.PatInfo().pr_nov = "0";
  flk.LoadPatientInfo("1");
  const TPatInfo& info = flk.PatInfo();
  EXPECT_EQ(info.id_pac, "1");
  EXPECT_EQ(info.Title(), "Иванов Иван Иванович");
  EXPECT_EQ(info.W, 1);
  EXPECT_EQ(info.DR, dateOf(2000, 3, 1));
  EXPECT_EQ(info.doctype, "14");
  EXPECT_EQ(info.docser, "45 06");
  EXPECT_EQ(info.SNILS, "112-233-445 95");
  EXPECT_TRUE(info.IsHavePred);
  EXPECT_EQ(info.fam_p, "Петров");
  EXPECT_EQ(info.Dosts, (std::vector<std::string>{"1", "3"}));
  EXPECT_FALSE(info.is_bad_dr);
  EXPECT_EQ(info.pr_nov, "0");
}

TEST_F(PersonalTableTest, AnUnknownPersonLeavesAnEmptyPatient) {
  RecordingFlk flk("HM090001T09_24051", &persons_);
  // Person 1 is loaded first so that there is old data to clear. After the unknown 99 only the
  // identifier asked for remains, and the names and the representative of person 1 must be gone.
  flk.LoadPatientInfo("1");
  flk.LoadPatientInfo("99");
  EXPECT_EQ(flk.PatInfo().id_pac, "99");
  EXPECT_EQ(flk.PatInfo().Title(), "");
  EXPECT_FALSE(flk.PatInfo().IsHavePred);
  EXPECT_EQ(flk.PatInfo().fam_p, "");
}

// Many persons, so that the index grows several times: each is found with its own cells, a
// repeated identifier finds its first row, an identifier that is a prefix of another is its own.
TEST(PersonalTable, FindsEveryPersonAmongMany) {
  PersonalTable table;
  for (int i = 0; i < 5000; ++i) {
    table.append({{"ID", "P" + std::to_string(i)},
                  {"FAM", "Фамилия" + std::to_string(i)},
                  {"w", std::to_string(i % 2 + 1)}});
  }
  // The second P7 is stored as a row of its own, which makes 5001 rows. Since find gives the first
  // P7, this row can be reached only by the index that append returns.
  const std::size_t repeated = table.append({{"ID", "P7"}, {"FAM", "Другой"}});
  EXPECT_EQ(table.rowCount(), 5001U);
  for (const int i : {0, 7, 70, 700, 4999}) {
    const auto row = table.find("P" + std::to_string(i));
    ASSERT_TRUE(row) << i;
    EXPECT_EQ(table.get(*row, PersonColumn::FAM), "Фамилия" + std::to_string(i));
    // The cell was appended under a lower-case w and is read through PersonColumn::W, so the case
    // of a column name does not matter. For 7 the value is 7 % 2 + 1 = 2, for 70 it is 1.
    EXPECT_EQ(table.number(*row, PersonColumn::W), i % 2 + 1);
    EXPECT_EQ(table.get(*row, PersonColumn::IM), "");
  }
  EXPECT_EQ(table.get(repeated, "fam"), "Другой");
  EXPECT_FALSE(table.find("P5000"));
  EXPECT_FALSE(table.find("P"));
  EXPECT_FALSE(table.find(""));
  EXPECT_FALSE(PersonalTable().find("P1"));
}

// The persons are read on their own thread; the first look waits for them all.
TEST_F(PersonalTableTest, APendingTableGivesTheWholeTable) {
  const PendingPersonalTable pending(folder_ / "LM090001T09_24051.XML");
  EXPECT_EQ(pending.get().rowCount(), 2U);
  EXPECT_TRUE(pending.get().find("4"));
  // Let go before it was looked at: the reading stops without harm.
  const PendingPersonalTable dropped(folder_ / "LM090001T09_24051.XML");
}

TEST(LoadPersonalTable, AMissingFileGivesAnEmptyTable) {
  // A file that cannot be read shows as zero rows and not as an exception, so a caller sees no
  // difference from a file without usable persons.
  EXPECT_EQ(LoadPersonalTable("/nonexistent/L.XML").rowCount(), 0U);
  EXPECT_EQ(LoadPersonalTable("").rowCount(), 0U);
}

}  // namespace
}  // namespace flk::logic
