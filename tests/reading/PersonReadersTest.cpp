/*
 * Checks how the personal data file and the staff file are read, both the rows stored from them
 * and the findings reported. Small builders produce one PERS block each, the fixture wraps the
 * blocks in a file with a header and reads it through the session, and the tests then look at tblL
 * for persons, tblV for staff and the journal for findings. The fault tests are tables of bodies
 * with the exact findings expected, in journal order.
 */
#include <string>

#include "ReadingFixture.h"

namespace flk::reading::test {
namespace {

const std::string kPersonalFile = "LM090001S09001_250101";
const std::string kStaffFile = "VM090001S09001_250101";
const std::string kMainFile = "HM090001S09001_250101";

// The ID is P1 on every call, and extra goes after DR at the end of the block. Names are passed as
// whole elements, so a case can leave one out, repeat it or make it empty.
std::string person(const std::string& names = "<FAM>Иванов</FAM><IM>Иван</IM><OT>Иванович</OT>",
                   const std::string& extra = {}) {
  return "<PERS><ID_PAC>P1</ID_PAC>" + names + "<W>1</W><DR>1980-05-01</DR>" + extra + "</PERS>";
}

// The default SNILS is valid: its first nine digits weighted 9 down to 1 give
// 9+8+14+12+15+12+12+8+5 = 95, the number at its end. Passing an empty extra leaves the block
// without a post list.
std::string staff(const std::string& extra =
                      "<DOLGNOST_LIST><DOLGNOST>1122</DOLGNOST>"
                      "<DOLGNOST_NAME>Врач</DOLGNOST_NAME></DOLGNOST_LIST>",
                  const std::string& snils = "112-233-445 95") {
  return "<PERS><ID_MED_R>D1</ID_MED_R><FAM>Петров</FAM><IM>Пётр</IM><OT>Петрович</OT><W>1</W>"
         "<DR>1970-01-01</DR><SNILS>" +
         snils + "</SNILS><INN>500100732259</INN>" + extra + "</PERS>";
}

class PersonReaders : public ReadingFixture {
 protected:
  // The same name goes to the file and to its FILENAME element, and the main file is given as
  // FILENAME_1.
  void readPersons(const std::string& persons) {
    readFile(kPersonalFile, registryFile(kPersonalFile, "3.2", persons, kMainFile));
  }
  void readStaff(const std::string& persons) {
    readFile(kStaffFile, registryFile(kStaffFile, "3.2", persons, kMainFile));
  }
};

// TITLE is the three names in upper case joined by single spaces, and IS_PRED 0 marks that it came
// from the person and not from a representative.
TEST_F(PersonReaders, CapturesAPersonWithItsTitle) {
  readPersons(person());
  EXPECT_TRUE(findings().empty());
  ASSERT_EQ(session.state().tblL.rowCount(), 1u);
  EXPECT_EQ(session.state().tblL.get(0, "ID_PAC"), "P1");
  EXPECT_EQ(session.state().tblL.get(0, "ID"), "P1");
  EXPECT_EQ(session.state().tblL.get(0, "DR"), "1980-05-01");
  EXPECT_EQ(session.state().tblL.get(0, "TITLE"), "ИВАНОВ ИВАН ИВАНОВИЧ");
  EXPECT_EQ(session.state().tblL.get(0, "IS_PRED"), "0");
}

// НЕТ counts as no name whatever its case or surrounding spaces, so the title falls back to the
// representative. The same word in OT_P is dropped from the title, which leaves two names. The
// stored OT keeps the word but loses its spaces.
TEST_F(PersonReaders, APersonWithoutANameIsTitledByTheRepresentative) {
  readPersons(person("<FAM>НЕТ</FAM><IM>нет</IM><OT> НЕТ </OT>",
                     "<FAM_P>Сидорова</FAM_P><IM_P>Анна</IM_P><OT_P>НЕТ</OT_P>"
                     "<DR_P>1990-02-03</DR_P>"));
  ASSERT_EQ(session.state().tblL.rowCount(), 1u);
  EXPECT_EQ(session.state().tblL.get(0, "TITLE"), "СИДОРОВА АННА");
  EXPECT_EQ(session.state().tblL.get(0, "IS_PRED"), "1");
  EXPECT_EQ(session.state().tblL.get(0, "DR_P"), "1990-02-03");
  EXPECT_EQ(session.state().tblL.get(0, "OT"), "НЕТ");
}

struct PersonCase {
  const char* what;
  std::string body;
  std::vector<Finding> expected;
};

// An absent OT is a finding while an empty one is not, and a single letter passes as a surname but
// not as a first name. A value that cannot be read may give two rows: W with "x" is reported for
// its format and then as missing.
TEST_F(PersonReaders, ReportsEachFaultOfAPersonalDataBlock) {
  const std::string withT = "<FAM>Иванов</FAM><IM>Иван</IM><OT>Иванович</OT>";
  // The document cases depend on the masks in tblF011 of the fixture. Type 14 wants two digits, a
  // space and two digits, so 1234 is reported and 12 34 passes. Type 3 has the number mask "([",
  // which is no valid expression, and its number is reported as badly formatted.
  const PersonCase cases[] = {
      {"TEL before the period is known",
       person(withT, "<TEL>123</TEL>"),
       {{"901", "Найден неизвестный элемент TEL"}}},
      {"no patronymic",
       person("<FAM>Иванов</FAM><IM>Иван</IM>"),
       {{"9010", "Отсутствует обязательное поле OT"}}},
      {"empty patronymic", person("<FAM>Иванов</FAM><IM>Иван</IM><OT></OT>"), {}},
      {"one-letter surname", person("<FAM>Я</FAM><IM>Иван</IM><OT>Иванович</OT>"), {}},
      {"one-letter first name",
       person("<FAM>Иванов</FAM><IM>Я</IM><OT>Иванович</OT>"),
       {{"903", "Ошибочный формат элементa IM: Я ( ФИО: Иванов Я Иванович ID: P1 ) "}}},
      {"document date",
       person(withT, "<DOCDATE>2000-01-01</DOCDATE>"),
       {{"901", "Найден неизвестный элемент DOCDATE"}}},
      {"series against the document type",
       person(withT, "<DOCTYPE>14</DOCTYPE><DOCSER>1234</DOCSER><DOCNUM>123456</DOCNUM>"),
       {{"904", "Ошибочный формат DOCSER: 1234 ID_PAC=P1"}}},
      {"number against a mask the book gives wrongly",
       person(withT, "<DOCTYPE>3</DOCTYPE><DOCNUM>123</DOCNUM>"),
       {{"904", "Ошибочный формат DOCNUM: 123 ID_PAC=P1"}}},
      {"series that fits", person(withT, "<DOCTYPE>14</DOCTYPE><DOCSER>12 34</DOCSER>"), {}},
      {"long text names the person",
       person(withT, "<MR>" + std::string(101, 'x') + "</MR>"),
       {{"903", "Ошибочный формат элементa MR Пациент:ИВАНОВ ИВАН ИВАНОВИЧ"}}},
      {"repeated surname",
       person(withT + "<FAM>Петров</FAM>"),
       {{"9010", "Элемент  FAM найден в блоке несколько раз"}}},
      {"repeatable reliability code", person(withT, "<DOST>1</DOST><DOST>2</DOST>"), {}},
      {"sex not in the book",
       "<PERS><ID_PAC>P1</ID_PAC>" + withT + "<W>3</W><DR>1980-05-01</DR></PERS>",
       {{"904", "Не найден код 3 в справочнике V005"}}},
      {"sex that is no number",
       "<PERS><ID_PAC>P1</ID_PAC>" + withT + "<W>x</W><DR>1980-05-01</DR></PERS>",
       {{"903", "Ошибочный формат элементa W"}, {"9010", "Отсутствует обязательное поле W"}}},
      {"empty block", "<PERS/>", {{"901", "Не найдены элементы"}}},
      {"unknown top-level element",
       "<PERSON><ID_PAC>1</ID_PAC></PERSON>",
       {{"901", "Найден неизвестный элемент PERSON"}}},
  };
  for (const PersonCase& c : cases) {
    session.ClearJournal();
    // Each case reads P1 again, so the persons of the case before are removed along with its
    // findings.
    session.state().tblL.clear();
    readPersons(c.body);
    EXPECT_EQ(findings(), c.expected) << c.what;
  }
}

// The second person is the faulty one, so colVALUE must be 2, its place in the file. Both persons
// end up in tblL, which shows that a format finding does not keep a person out of the table.
TEST_F(PersonReaders, RowsOfTheLoopCarryThePersonNumber) {
  readPersons(person() + person("<FAM>Иванов</FAM><IM>Я</IM><OT>Иванович</OT>"));
  // Fatal, since lastRow() takes the back of the journal and needs at least one row there.
  ASSERT_EQ(findings().size(), 1u);
  EXPECT_EQ(lastRow().colVALUE, "2");
  EXPECT_EQ(lastRow().colELNAME, "IM");
  EXPECT_EQ(lastRow().colBLNAME, "PERS");
  EXPECT_EQ(lastRow().colFILENAME, kPersonalFile);
  EXPECT_EQ(session.state().tblL.rowCount(), 2u);
}

TEST_F(PersonReaders, CapturesStaffWithTheirPost) {
  readStaff(staff());
  EXPECT_TRUE(findings().empty());
  ASSERT_EQ(session.state().tblV.rowCount(), 1u);
  EXPECT_EQ(session.state().tblV.get(0, "ID_MED_R"), "D1");
  EXPECT_EQ(session.state().tblV.get(0, "DOLGNOST"), "1122");
}

TEST_F(PersonReaders, ReportsEachFaultOfAStaffBlock) {
  const std::string list =
      "<DOLGNOST_LIST><DOLGNOST>1122</DOLGNOST><DOLGNOST_NAME>Врач</DOLGNOST_NAME></DOLGNOST_LIST>";
  // A repeated DOLGNOST_LIST is accepted but a missing one is reported. An empty list gives the
  // general finding about absent elements and none for the fields inside it. SNILS ending in 96
  // fails because its digits give 95.
  const PersonCase cases[] = {
      {"two post lists", staff(list + list), {}},
      {"no post list", staff(""), {{"9010", "Отсутствует обязательное поле DOLGNOST_LIST"}}},
      {"wrong SNILS check number",
       staff(list, "112-233-445 96"),
       {{"904", "Ошибочный формат SNILS: 112-233-445 96 ID_MED_R=D1"}}},
      {"post list without a name",
       staff("<DOLGNOST_LIST><DOLGNOST>1122</DOLGNOST></DOLGNOST_LIST>"),
       {{"9010", "Отсутствует обязательное поле DOLGNOST_NAME"}}},
      {"empty post list", staff("<DOLGNOST_LIST/>"), {{"901", "Не найдены элементы"}}},
  };
  for (const PersonCase& c : cases) {
    session.ClearJournal();
    readStaff(c.body);
    EXPECT_EQ(findings(), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace flk::reading::test
