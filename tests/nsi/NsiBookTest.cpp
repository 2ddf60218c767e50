/*
 * Builds reference books from small XML files or dataset rows and checks which codes they hold,
 * with which periods and extra fields. TNsi::Create makes a single book; TNsiPak gathers books,
 * keeps the check date and answers whether a code is valid. The tests cover single books first,
 * then the rules of the pack: which books look at dates, how K008 is filled, and what a full build
 * reports.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "NsiFixture.h"
#include "nsi/BookFileTable.h"
#include "nsi/LocalDatabase.h"
#include "nsi/Nsi.h"
#include "nsi/NsiPak.h"
#include "platform/DateTime.h"

namespace flk::nsi {
namespace {

using platform::encodeDate;
using test::NsiFixture;

TEST(BookFileTable, HasTheSixtyFourBooks) {
  EXPECT_EQ(BookFileTable().size(), 64u);
  EXPECT_EQ(bookFileName("V001_M_D"), "V024.xml");
  EXPECT_EQ(bookFileName("M001"), "MKB.XML");
  EXPECT_EQ(bookFileName("N017"), "N017.xml");
  // A book without a file gives an empty name, and so does K008, whose contents come from licence
  // rows.
  EXPECT_EQ(bookFileName("NULL"), "");
  EXPECT_EQ(bookFileName("K008"), "");
}

// Both ends of a period belong to it: 01.01.2015 and 31.12.2019 are valid, the day before and the
// day after are not. The date set on the pack and the date passed to the call must give the same
// answer.
TEST(TNsi, DatesOfAnEntryFromAttributes) {
  NsiFixture nsi;
  nsi.write("V006-0_2012_09_15_00_00.XML",
            R"(<V006><ZGLV><VERSION>1.0</VERSION></ZGLV>
               <rec ID="1" DATE_BEG="01.01.2015" DATE_END="31.12.2019"/></V006>)");
  TNsiPak pak;
  pak.setBook(TNsi::Create("V006", nsi.nsi()));
  struct Case {
    platform::DateTime check;
    bool valid;
  };
  for (const Case& c :
       {Case{encodeDate(2020, 1, 1), false}, Case{encodeDate(2019, 12, 31), true},
        Case{encodeDate(2015, 1, 1), true}, Case{encodeDate(2014, 12, 31), false}}) {
    pak.SetDateCheck(c.check);
    EXPECT_EQ(pak.isCodeInNsi("V006", "1"), c.valid) << platform::formatShortDate(c.check);
    EXPECT_EQ(pak.isCodeInNsi("V006", "1", c.check), c.valid);
  }
}

// Periods are kept by start date. Code 101 has two starts, so it keeps two periods with a gap in
// 2017, and the second has no end. Code 102 repeats one start, so it keeps one period, ending
// 31.12.2017. Code 103 has no dates and covers the whole default range.
TEST(TNsi, RepeatedCodesMergeTheirPeriods) {
  NsiFixture nsi;
  nsi.write("V009.xml", R"(<V009>
      <zap><IDRMP>101</IDRMP><DATEBEG>01.01.2015</DATEBEG><DATEEND>31.12.2016</DATEEND></zap>
      <zap><IDRMP>101</IDRMP><DATEBEG>2018-01-01</DATEBEG></zap>
      <zap><IDRMP>102</IDRMP><DATEBEG>01.01.2015</DATEBEG><DATEEND>31.12.2015</DATEEND></zap>
      <zap><IDRMP>102</IDRMP><DATEBEG>01.01.2015</DATEBEG><DATEEND>31.12.2017</DATEEND></zap>
      <zap><IDRMP>103</IDRMP></zap></V009>)");
  const TNsi book = TNsi::Create("V009", nsi.nsi());
  ASSERT_EQ(book.size(), 3u);
  const PNsiRecord twice = book.GetRec("101");
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(twice->PeriodDates.size(), 2u);
  EXPECT_FALSE(IsDateInPeriods(*twice, encodeDate(2017, 6, 1)));
  EXPECT_TRUE(IsDateInPeriods(*twice, encodeDate(2150, 1, 1)));
  const PNsiRecord sameStart = book.GetRec("102");
  ASSERT_EQ(sameStart->PeriodDates.size(), 1u);
  EXPECT_EQ(sameStart->PeriodDates.begin()->second.DateEnd, encodeDate(2017, 12, 31));
  const PNsiRecord open = book.GetRec("103");
  EXPECT_TRUE(IsDateInPeriods(*open, DefaultDateStart));
  EXPECT_TRUE(IsDateInPeriods(*open, DefaultDateEnd));
}

// The period ended in 2011 and the check date is in 2024, yet the code is valid, because F002 is
// not a date-checked book. The period is still stored in the entry for callers that want it.
TEST(TNsi, PresenceOnlyBooksIgnoreExpiredPeriods) {
  NsiFixture nsi;
  nsi.write("F002.xml", R"(<packet><zglv><version>1.0</version></zglv>
      <insCompany><SMOCOD>09001</SMOCOD>
        <insInclude><d_begin>01.01.2010</d_begin><d_end>31.12.2011</d_end></insInclude>
      </insCompany></packet>)");
  TNsiPak pak;
  pak.setBook(TNsi::Create("F002", nsi.nsi()));
  pak.SetDateCheck(encodeDate(2024, 1, 1));
  EXPECT_TRUE(pak.isCodeInNsi("F002", "09001"));
  const PNsiRecord entry = pak.GetNSIRec("F002", "09001");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->PeriodDates.begin()->second.DateEnd, encodeDate(2011, 12, 31));
}

// An entry counts only when ACTUAL is 1; a missing flag works like 0, and an empty code never
// becomes a key. Keys are compared with case and spaces intact. The file is found even though its
// name differs in case from the MKB.XML of the book table.
TEST(TNsi, DiagnosisKeysAreExactAndOnlyActualEntriesCount) {
  NsiFixture nsi;
  nsi.write("mkb.xml", R"(<book><entries>
      <entry><ACTUAL>1</ACTUAL><MKB_CODE>A00.0</MKB_CODE><DATE_BEG>01.01.2000</DATE_BEG></entry>
      <entry><ACTUAL>0</ACTUAL><MKB_CODE>A00.1</MKB_CODE></entry>
      <entry><MKB_CODE>A00.2</MKB_CODE></entry>
      <entry><ACTUAL>1</ACTUAL><MKB_CODE></MKB_CODE></entry>
      </entries></book>)");
  TNsiPak pak;
  pak.setBook(TNsi::Create("M001", nsi.nsi()));
  EXPECT_TRUE(pak.isCodeInNsi("M001", "A00.0"));
  for (const char* code : {"a00.0", " A00.0", "A00.0 ", "A00.1", "A00.2", ""}) {
    EXPECT_FALSE(pak.isCodeInNsi("M001", code)) << '"' << code << '"';
  }
}

// A repeated code adds its period but does not change the extra fields: A01 keeps TYPE 2 from its
// first entry, not 5, while having two periods.
TEST(TNsi, ExtraFieldsComeFromTheFirstOccurrence) {
  NsiFixture nsi;
  nsi.write("V001-.XML", R"(<V001>
      <r ID="A01" TYPE="2" DATEBEG="01.01.2015" DATEEND="31.12.2015"/>
      <r ID="A01" TYPE="5" DATEBEG="01.01.2016"/>
      <r ID="A02" TYPE="x"/></V001>)");
  nsi.write("V002-1549_2018_01_15_01_15.XML",
            R"(<V002><r ID="1" IS_NOT_OMS="0"/><r ID="2" IS_NOT_OMS="1"/><r ID="3"/></V002>)");
  nsi.write("F011-30_2015_02_09_02_11.XML",
            R"(<F011><r ID="14" RDOCSER="R-ББ" RDOCNUM="999999" DATE_BEG="01.01.2000"/></F011>)");
  const TNsi services = TNsi::Create("V001", nsi.nsi());
  EXPECT_EQ(services.GetRec("A01")->TypeUsl, 2);
  EXPECT_EQ(services.GetRec("A01")->PeriodDates.size(), 2u);
  // A TYPE that is not a number reads as 0, and the entry is kept.
  EXPECT_EQ(services.GetRec("A02")->TypeUsl, 0);
  const TNsi kinds = TNsi::Create("V002", nsi.nsi());
  EXPECT_TRUE(kinds.GetRec("1")->IS_IN_OMS);
  EXPECT_FALSE(kinds.GetRec("2")->IS_IN_OMS);
  // Only an explicit IS_NOT_OMS of 0 sets the flag; a missing attribute gives the same result as
  // 1.
  EXPECT_FALSE(kinds.GetRec("3")->IS_IN_OMS);
  const TNsi documents = TNsi::Create("F011", nsi.nsi());
  EXPECT_EQ(documents.GetRec("14")->MaskSer, "R-ББ");
  EXPECT_EQ(documents.GetRec("14")->MaskNum, "999999");
}

// The three files share one XML form but differ in their rules. The first takes its key from ID
// and respects DATE_BEG, M002 takes its key from ICD10 and is open from the default start despite
// its DATE_BEG, and the last takes its key from RZN, not from ID.
TEST(TNsi, FederalEntriesFormChoosesRulesByFileName) {
  NsiFixture nsi;
  nsi.write("1.2.643.5.1.13.13.11.1358.xml", R"(<book><entries>
      <entry><ID>7</ID><DATE_BEG>01.01.2019</DATE_BEG></entry></entries></book>)");
  nsi.write("1.2.643.5.1.13.13.99.2.734.xml", R"(<book><entries>
      <entry><ICD10>C50.1</ICD10><DATE_BEG>01.01.2019</DATE_BEG></entry></entries></book>)");
  nsi.write("1.2.643.5.1.13.13.11.1079.xml", R"(<book><entries>
      <entry><ID>1</ID><RZN>12345</RZN></entry></entries></book>)");
  const TNsi mz = TNsi::Create("1.2.643.5.1.13.13.11.1358", nsi.nsi());
  EXPECT_TRUE(IsDateInPeriods(*mz.GetRec("7"), encodeDate(2019, 1, 1)));
  EXPECT_FALSE(IsDateInPeriods(*mz.GetRec("7"), encodeDate(2018, 12, 31)));
  const TNsi m002 = TNsi::Create("M002", nsi.nsi());
  EXPECT_TRUE(IsDateInPeriods(*m002.GetRec("C50.1"), DefaultDateStart));
  EXPECT_TRUE(TNsi::Create("1.2.643.5.1.13.13.11.1079", nsi.nsi()).isHaveVal("12345"));
}

// Only a file that exists and cannot be parsed is an error. An absent file, a book without a file
// and an unknown name each give an empty book, so a caller cannot tell these apart by the result.
TEST(TNsi, MissingFilesGiveEmptyBooksAndBrokenOnesAreRefused) {
  NsiFixture nsi;
  nsi.write("V010-76_2014_07_25_07_16.XML", "<V010><zap>");
  EXPECT_THROW(TNsi::Create("V010", nsi.nsi()), std::runtime_error);
  EXPECT_EQ(TNsi::Create("V012", nsi.nsi()).size(), 0u);
  EXPECT_EQ(TNsi::Create("NULL", nsi.nsi()).size(), 0u);
  EXPECT_EQ(TNsi::Create("UNKNOWN", nsi.nsi()).size(), 0u);
}

// The whole entry goes, instead of being kept with an open end, which would make the code valid
// for longer than the file says. Its neighbour is not affected.
TEST(TNsi, AnEntryWithAnUnreadableDateIsLeftOut) {
  NsiFixture nsi;
  nsi.write("V025.xml", R"(<V025>
      <zap><IDPC>1</IDPC><DATEBEG>01.01.2015</DATEBEG><DATEEND>never</DATEEND></zap>
      <zap><IDPC>2</IDPC><DATEBEG>01.01.2015</DATEBEG></zap></V025>)");
  const TNsi book = TNsi::Create("V025", nsi.nsi());
  EXPECT_FALSE(book.isHaveVal("1"));
  EXPECT_TRUE(book.isHaveVal("2"));
}

TEST(TNsi, DatasetRowsGiveKeysAndPeriods) {
  MemTable rows;
  rows.addField("CODEST", FieldType::Text);
  rows.addField("DATE_BEGIN", FieldType::Date);
  rows.addField("DATE_END", FieldType::Date);
  // The end, 01.05.1999, lies before the start, and the resulting period runs to DefaultDateEnd.
  // The commas are part of a single key.
  rows.insertRow({std::string("5,C50,N009"), encodeDate(2018, 1, 1), encodeDate(1999, 5, 1)});
  const TNsi book = TNsi::Create("T023", rows);
  const PNsiRecord entry = book.GetRec("5,C50,N009");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->PeriodDates.begin()->second.DateStart, encodeDate(2018, 1, 1));
  EXPECT_EQ(entry->PeriodDates.begin()->second.DateEnd, DefaultDateEnd);
}

// The two lookups differ for a book that was never set: isCodeInNsi throws, while GetNSIRec
// returns null.
TEST(TNsiPak, NotInitialisedBookRaisesItsOneError) {
  const TNsiPak pak;
  try {
    pak.isCodeInNsi("K008", "010001,97,3,");
    // FAIL returns from the test, so the check after the catch block runs only when the error was
    // thrown.
    FAIL() << "no error";
  } catch (const NsiNotInitialised& error) {
    EXPECT_STREQ(error.what(), "НСИ K008 не инициирована");
  }
  EXPECT_EQ(pak.GetNSIRec("K008", "x"), nullptr);
}

// Names starting with a capital T count as date-checked, even T alone, but t023 does not. The
// others need an exact name: V001_M is checked and V001_M_D is not, N021 is and N022 is not.
TEST(TNsiPak, DateCheckedBooks) {
  for (const char* name : {"V001", "V001_M", "V013", "V027", "M001", "F003", "N001", "N021", "T023",
                           "T024", "T052", "T", "Txyz"}) {
    EXPECT_TRUE(isDateCheckedBook(name)) << name;
  }
  for (const char* name : {"F002", "F004", "F011", "F014", "M002", "V001_M_D", "V028", "V032",
                           "K008", "N022", "1.2.643.5.1.13.13.11.1358", "t023"}) {
    EXPECT_FALSE(isDateCheckedBook(name)) << name;
  }
}

TEST(TNsiPak, K008IsRebuiltFromTheLicenceRows) {
  TNsiPak pak;
  MemTable rows;
  rows.addField("code_mo", FieldType::Text);
  rows.addField("profmedhelp", FieldType::Integer);
  rows.addField("uslmedhelp_code", FieldType::Integer);
  rows.addField("VIDMEDHELP_CODE", FieldType::Text);
  // The null kind turns into an empty last part, so the key is 010001,97,3, with the comma kept;
  // the same key with 12 added is a different one.
  rows.insertRow({std::string("010001"), 97LL, 3LL, Value{}});
  pak.ReloadK008(rows);
  pak.SetDateCheck(encodeDate(2024, 1, 1));
  EXPECT_TRUE(pak.isCodeInNsi("K008", "010001,97,3,"));
  EXPECT_FALSE(pak.isCodeInNsi("K008", "010001,97,3,12"));
  // Reloading replaces the former keys. Even a table without columns leaves the book initialised,
  // so the next call answers false instead of throwing.
  pak.ReloadK008(MemTable());
  EXPECT_FALSE(pak.isCodeInNsi("K008", "010001,97,3,"));
}

TEST(TNsiPak, BuildsEveryBookAndReportsProgress) {
  NsiFixture nsi;
  nsi.write("v009.xml", R"(<V009><zap><IDRMP>101</IDRMP></zap></V009>)");
  LocalDatabase database;
  int calls = 0;
  // Starts as a value the build is not expected to report, so the empty text checked below must
  // have come from a call.
  std::string lastText = "?";
  int lastOf = 0;
  const TNsiPak pak(
      [&](const TNsiPak&, const std::string& text, int, int of) {
        ++calls;
        lastText = text;
        lastOf = of;
      },
      TNsiSet::nsReestr, nsi.nsi(), database);
  // One call more than the 64 entries of the book table; the last one carries an empty text.
  EXPECT_EQ(calls, 65);
  EXPECT_EQ(lastText, "");
  EXPECT_EQ(lastOf, 30);
  EXPECT_TRUE(pak.isCodeInNsi("V009", "101"));
  // The database has no tables and most files are absent, yet these books exist and are merely
  // empty. K008 stays uninitialised after the build and throws until ReloadK008 fills it.
  EXPECT_FALSE(pak.isCodeInNsi("T023", "1,C50,N009"));
  EXPECT_FALSE(pak.isCodeInNsi("NULL", ""));
  EXPECT_THROW(pak.isCodeInNsi("K008", ""), NsiNotInitialised);
}

}  // namespace
}  // namespace flk::nsi
