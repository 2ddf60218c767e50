/*
 * For each row of a rule table a tiny reference file is generated, with the key and both dates
 * placed where that book keeps them, and read back through TNsi. The entry must be found by its
 * key and carry exactly the dates written. A second table fixes the file name of each book, and
 * the same lookup names the generated files. Two closing tests cover the book whose dates are not
 * taken from its file and an entry without a key.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>

#include "NsiFixture.h"
#include "nsi/BookFileTable.h"
#include "nsi/Nsi.h"
#include "platform/DateTime.h"

namespace flk::nsi {
namespace {

using platform::encodeDate;
using test::NsiFixture;

// Where a value of an entry is written: an attribute, a child element, or a child element of the
// named child element.
struct Place {
  // The builder treats any kind other than 'a' and 'e' as nested, so parent has to be filled for
  // 'c' and is ignored for the other two.
  char kind;  // 'a' attribute, 'e' element, 'c' element of child
  std::string_view name;
  std::string_view parent = {};
};

constexpr Place attr(std::string_view name) {
  return {'a', name};
}
constexpr Place elem(std::string_view name) {
  return {'e', name};
}
// The parent comes first here, as in a path, although Place stores the name before it.
constexpr Place elemOf(std::string_view parent, std::string_view name) {
  return {'c', name, parent};
}

// One row of the entry rules: the book, where its key and dates live, and the wrapping of the file.
enum class Form { General, Federal, Diagnosis };
// Form defaults to General, so only the few books wrapped differently have to name theirs. It also
// decides whether the entry gets the extra ACTUAL element.
struct RuleCase {
  std::string_view book;
  Place key;
  Place start;
  Place end;
  Form form = Form::General;
};

// The spelling of the names is part of each rule and differs between close neighbours: V001 has
// DATEBEG where V001_M has DATE_BEG, and F003 ends with D_END where F008 ends with DATE_END.
// Copying a row for a new book therefore needs a look at all three places. M002 has no row,
// because its dates do not come from the file; it has a test of its own below.
constexpr RuleCase kRules[] = {
    {"F002", elem("SMOCOD"), elemOf("insInclude", "d_begin"), elemOf("insInclude", "d_end")},
    {"F003", attr("MCOD"), attr("D_BEGIN"), attr("D_END")},
    {"F004", elem("n_expert"), elemOf("expInclude", "Date_b"), elemOf("expInclude", "Date_e")},
    {"F006", elem("n_expert"), elemOf("expInclude", "Date_b"), elemOf("expInclude", "Date_e")},
    {"F008", attr("ID"), attr("D_BEGIN"), attr("DATE_END")},
    {"F011", attr("ID"), attr("DATE_BEG"), attr("DATE_END")},
    {"F014", attr("ID"), attr("DATE_BEG"), attr("DATE_END")},
    {"N001", elem("ID_PrOt"), elem("DATEBEG"), elem("DATEEND")},
    {"N002", elem("ID_St"), elem("DATEBEG"), elem("DATEEND")},
    {"N003", elem("ID_T"), elem("DATEBEG"), elem("DATEEND")},
    {"N004", elem("ID_N"), elem("DATEBEG"), elem("DATEEND")},
    {"N005", elem("ID_M"), elem("DATEBEG"), elem("DATEEND")},
    {"N006", elem("ID_gr"), elem("DATEBEG"), elem("DATEEND")},
    {"N007", elem("ID_Mrf"), elem("DATEBEG"), elem("DATEEND")},
    {"N008", elem("ID_R_M"), elem("DATEBEG"), elem("DATEEND")},
    {"N009", elem("ID_M_D"), elem("DATEBEG"), elem("DATEEND")},
    {"N010", elem("ID_Igh"), elem("DATEBEG"), elem("DATEEND")},
    {"N011", elem("ID_R_I"), elem("DATEBEG"), elem("DATEEND")},
    {"N012", elem("ID_I_D"), elem("DATEBEG"), elem("DATEEND")},
    {"N013", elem("ID_TLech"), elem("DATEBEG"), elem("DATEEND")},
    {"N014", elem("ID_THir"), elem("DATEBEG"), elem("DATEEND")},
    {"N015", elem("ID_TLek_L"), elem("DATEBEG"), elem("DATEEND")},
    {"N016", elem("ID_TLek_V"), elem("DATEBEG"), elem("DATEEND")},
    {"N017", elem("ID_TLuch"), elem("DATEBEG"), elem("DATEEND")},
    {"N018", elem("ID_REAS"), elem("DATEBEG"), elem("DATEEND")},
    {"N019", elem("ID_CONS"), elem("DATEBEG"), elem("DATEEND")},
    {"N020", elem("ID_LEKP"), elem("DATEBEG"), elem("DATEEND")},
    {"N021", elem("ID_ZAP"), elem("DATEBEG"), elem("DATEEND")},
    {"M001", elem("MKB_CODE"), elem("DATE_BEG"), elem("DATE_END"), Form::Diagnosis},
    {"1.2.643.5.1.13.13.11.1079", elem("RZN"), elem("DATE_BEG"), elem("DATE_END"), Form::Federal},
    {"1.2.643.5.1.13.13.11.1358", elem("ID"), elem("DATE_BEG"), elem("DATE_END"), Form::Federal},
    {"1.2.643.5.1.13.13.11.1468", elem("ID"), elem("DATE_BEG"), elem("DATE_END"), Form::Federal},
    {"V001", attr("ID"), attr("DATEBEG"), attr("DATEEND")},
    {"V001_M", attr("ID"), attr("DATE_BEG"), attr("DATE_END")},
    {"V001_M_D", elem("IDDKK"), elem("DATEBEG"), elem("DATEEND")},
    {"V002", attr("ID"), attr("DATE_BEG"), attr("DATE_END")},
    {"V004", attr("ID"), attr("DATE_BEG"), attr("DATE_END")},
    {"V006", attr("ID"), attr("DATE_BEG"), attr("DATE_END")},
    {"V008", attr("ID"), attr("DATE_BEG"), attr("DATE_END")},
    {"V012", attr("ID"), attr("DATE_BEG"), attr("DATE_END")},
    {"V014", attr("IDFRMP"), attr("DATE_BEG"), attr("DATE_END")},
    {"V015", attr("RECID"), attr("DATE_BEG"), attr("DATE_END")},
    {"V009", elem("IDRMP"), elem("DATEBEG"), elem("DATEEND")},
    {"V010", elem("IDSP"), elem("DATEBEG"), elem("DATEEND")},
    {"V016", elem("IDDT"), elem("DATEBEG"), elem("DATEEND")},
    {"V017", elem("IDDR"), elem("DATEBEG"), elem("DATEEND")},
    {"V018", elem("IDHVID"), elem("DATEBEG"), elem("DATEEND")},
    {"V019", elem("IDHM"), elem("DATEBEG"), elem("DATEEND")},
    {"V020", elem("IDK_PR"), elem("DATEBEG"), elem("DATEEND")},
    {"V021", elem("IDSPEC"), elem("DATEBEG"), elem("DATEEND")},
    {"V022", elem("IDSPEC"), elem("DATEBEG"), elem("DATEEND")},
    {"V023", elem("K_KSG"), elem("DATEBEG"), elem("DATEEND")},
    {"V024", elem("IDDKK"), elem("DATEBEG"), elem("DATEEND")},
    {"V025", elem("IDPC"), elem("DATEBEG"), elem("DATEEND")},
    {"V026", elem("K_KPG"), elem("DATEBEG"), elem("DATEEND")},
    {"V027", elem("IDCZ"), elem("DATEBEG"), elem("DATEEND")},
    {"V028", elem("IDVN"), elem("DATEBEG"), elem("DATEEND")},
    {"V029", elem("IDMET"), elem("DATEBEG"), elem("DATEEND")},
    {"V031", elem("DrugGroupCode"), elem("DATEBEG"), elem("DATEEND")},
    {"V032", elem("ScheDrugGrCd"), elem("DATEBEG"), elem("DATEEND")},
    {"T052", elem("CODEST"), elem("DATE_BEG"), elem("DATE_END")},
    {"T054", elem("CODEST"), elem("DATE_BEG"), elem("DATE_END")},
};

// One entry element holding the key and both dates where the rule says they are.
std::string entryXml(const RuleCase& rule, std::string_view key) {
  std::string attributes;
  std::string children;
  std::string nested;
  // Only one parent is remembered, so both dates of a row must name the same one. If they
  // differed, both values would end up under the parent of the later date.
  std::string nestedParent;
  using Value = std::pair<Place, std::string_view>;
  // Start and end are different dates, so reading one in place of the other shows up. In
  // 01.02.2015 a mix-up of day and month would give 2 January instead of 1 February.
  for (const auto& [place, value] :
       {Value{rule.key, key}, Value{rule.start, "01.02.2015"}, Value{rule.end, "30.11.2021"}}) {
    const std::string name(place.name);
    const std::string text(value);
    // For F002 this gives SMOCOD as a direct child of rec and insInclude beside it, holding
    // d_begin and d_end. For F003 all three values become attributes and rec has no children.
    switch (place.kind) {
      case 'a':
        attributes += " " + name + "=\"" + text + "\"";
        break;
      case 'e':
        children += "<" + name + ">" + text + "</" + name + ">";
        break;
      default:
        nestedParent = place.parent;
        nested += "<" + name + ">" + text + "</" + name + ">";
    }
  }
  // Written after the loop so that the two dates share a single parent element instead of each
  // opening its own.
  if (!nestedParent.empty()) {
    children += "<" + nestedParent + ">" + nested + "</" + nestedParent + ">";
  }
  // Only the M001 row uses this form, and its entry is written with ACTUAL set to 1 beside the key
  // and the dates.
  if (rule.form == Form::Diagnosis) {
    children += "<ACTUAL>1</ACTUAL>";
  }
  // The attributes already begin with a space, so an entry without any closes up to a plain rec.
  return "<rec" + attributes + ">" + children + "</rec>";
}

std::string fileXml(const RuleCase& rule, std::string_view key) {
  const std::string entry = entryXml(rule, key);
  // General books get a packet with a zglv header ahead of the entry, which the reader must pass
  // over: the tests expect one entry, not two. The other two forms share the book and entries
  // wrapping, without a header.
  if (rule.form == Form::General) {
    return "<packet><zglv><version>1.0</version><date>01.01.2024</date></zglv>" + entry +
           "</packet>";
  }
  return "<book><entries>" + entry + "</entries></book>";
}

// Every book with the file it is read from.
constexpr BookFileRow kExpectedFiles[] = {
    {"NULL", ""},
    {"F002", "F002.xml"},
    {"F003", "F003-98754_2018_07_25_07_15.XML"},
    {"F004", "F004-621_2015_12_07_12_16.XML"},
    {"F006", "F006-0_2012_09_15_00_00.XML"},
    {"F008", "F008-0_2012_09_15_00_00.XML"},
    {"F011", "F011-30_2015_02_09_02_11.XML"},
    {"F014", "F014.XML"},
    {"N001", "N001.xml"},
    {"N002", "N002.xml"},
    {"N003", "N003.xml"},
    {"N004", "N004.xml"},
    {"N005", "N005.xml"},
    {"N006", "N006.xml"},
    {"N007", "N007.xml"},
    {"N008", "N008.xml"},
    {"N009", "N009.xml"},
    {"N010", "N010.xml"},
    {"N011", "N011.xml"},
    {"N012", "N012.xml"},
    {"N013", "N013.xml"},
    {"N014", "N014.xml"},
    {"N015", "N015.xml"},
    {"N016", "N016.xml"},
    {"N017", "N017.xml"},
    {"N018", "N018.xml"},
    {"N019", "N019.xml"},
    {"N020", "N020.xml"},
    {"N021", "N021.xml"},
    {"M001", "MKB.XML"},
    {"M002", "1.2.643.5.1.13.13.99.2.734.xml"},
    {"T052", "T052.xml"},
    {"T054", "T054.xml"},
    {"1.2.643.5.1.13.13.11.1079", "1.2.643.5.1.13.13.11.1079.xml"},
    {"1.2.643.5.1.13.13.11.1358", "1.2.643.5.1.13.13.11.1358.xml"},
    {"1.2.643.5.1.13.13.11.1468", "1.2.643.5.1.13.13.11.1468.xml"},
    {"V001", "V001-.XML"},
    {"V001_M", "V001_M.XML"},
    {"V001_M_D", "V024.xml"},
    {"V002", "V002-1549_2018_01_15_01_15.XML"},
    {"V004", "V004-52_2015_05_22_05_11.XML"},
    {"V006", "V006-0_2012_09_15_00_00.XML"},
    {"V008", "V008-19_2014_07_07_07_08.XML"},
    {"V009", "V009.XML"},
    {"V010", "V010-76_2014_07_25_07_16.XML"},
    {"V012", "V012-0_2012_09_15_00_00.XML"},
    {"V014", "V014-0_2012_09_15_00_00.XML"},
    {"V015", "V015-339_2014_05_22_05_12.XML"},
    {"V016", "V016-0_2012_09_15_00_00.XML"},
    {"V017", "V017.XML"},
    {"V018", "V018.XML"},
    {"V019", "V019.XML"},
    {"V020", "V020.xml"},
    {"V021", "V021.xml"},
    {"V022", "REF_V022"},
    {"V023", "V023.xml"},
    {"V024", "V024.xml"},
    {"V025", "V025.xml"},
    {"V026", "V026.xml"},
    {"V027", "V027.xml"},
    {"V028", "V028.xml"},
    {"V029", "V029.xml"},
    {"V031", "V031.xml"},
    {"V032", "V032.xml"},
};

TEST(BookFileTable, NamesTheFileOfEveryBook) {
  // Comparing the sizes first catches a row added to the real table but not here, which the loop
  // alone would never ask for. It is an ASSERT, so after a mismatch the names are not compared at
  // all.
  ASSERT_EQ(BookFileTable().size(), std::size(kExpectedFiles));
  for (const BookFileRow& row : kExpectedFiles) {
    EXPECT_EQ(bookFileName(row.Book), row.File) << row.Book;
  }
}

TEST(EntryRules, EveryBookReadsItsKeyAndBothDates) {
  // A failed ASSERT leaves the whole test, so the rows after it are not tried, whereas a wrong
  // date is reported and the loop goes on. The book name in each message tells which row failed.
  for (const RuleCase& rule : kRules) {
    // A new fixture for each row keeps the files of the books apart. V001_M_D and V024 are both
    // read from V024.xml, so in a shared folder one would write over the other.
    NsiFixture nsi;
    // The key contains the name of the book, for example K-V006, so a hit shows that the value was
    // read from this very file and from the place the row names.
    const std::string key = "K-" + std::string(rule.book);
    // The file name comes from bookFileName and not from the rule, so the file is written where
    // Create will look for it. A wrong name in that table is therefore not noticed here but only
    // by the test above.
    nsi.write(std::string(bookFileName(rule.book)), fileXml(rule, key));
    const TNsi book = TNsi::Create(std::string(rule.book), nsi.nsi());
    ASSERT_EQ(book.size(), 1u) << rule.book;
    const PNsiRecord entry = book.GetRec(key);
    ASSERT_NE(entry, nullptr) << rule.book;
    // Checked before begin() is used below, which on an empty container must not be dereferenced.
    ASSERT_EQ(entry->PeriodDates.size(), 1u) << rule.book;
    const TPeriod& period = entry->PeriodDates.begin()->second;
    EXPECT_EQ(period.DateStart, encodeDate(2015, 2, 1)) << rule.book;
    EXPECT_EQ(period.DateEnd, encodeDate(2021, 11, 30)) << rule.book;
  }
}

TEST(EntryRules, TheDiagnosisCodesBookHasOneOpenPeriod) {
  NsiFixture nsi;
  // The entry does carry dates, the same two as in the generated files, so that the test can tell
  // ignoring them from not finding any.
  nsi.write("1.2.643.5.1.13.13.99.2.734.xml", R"(<book><entries>
      <entry><ICD10>C50.1</ICD10><DATE_BEG>01.02.2015</DATE_BEG><DATE_END>30.11.2021</DATE_END>
      </entry></entries></book>)");
  const TNsi book = TNsi::Create("M002", nsi.nsi());
  const PNsiRecord entry = book.GetRec("C50.1");
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(entry->PeriodDates.size(), 1u);
  // The defaults stand in place of 1 February 2015 and 30 November 2021, so a code from this book
  // is not limited by the dates in its file.
  EXPECT_EQ(entry->PeriodDates.begin()->second.DateStart, DefaultDateStart);
  EXPECT_EQ(entry->PeriodDates.begin()->second.DateEnd, DefaultDateEnd);
}

TEST(EntryRules, AnAbsentKeyGivesTheEmptyKey) {
  NsiFixture nsi;
  // The entry has a start date but no ID attribute, which is where the V006 row says the key is.
  // It is kept in the book and not dropped or treated as a failure.
  nsi.write("V006-0_2012_09_15_00_00.XML", R"(<packet><rec DATE_BEG="01.01.2015"/></packet>)");
  EXPECT_TRUE(TNsi::Create("V006", nsi.nsi()).isHaveVal(""));
}

}  // namespace
}  // namespace flk::nsi
