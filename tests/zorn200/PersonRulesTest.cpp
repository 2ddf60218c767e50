/*
 * Checks one person at a time by building the text of a personal-data file around an XML fragment
 * and filtering the journal that results. person puts the identifier in front of the fragment,
 * personalFile adds the header, and ruleRows loads the text, checks it under the same file name
 * and keeps only the rows of interest. The table drives the parameterised test, while the edge
 * tests call ruleRows directly, for odd dates and for another period.
 */
#include <gtest/gtest.h>

#include "CheckFixture.h"

// The rules of a person of the personal-data file: each case plants one fault in a person and
// names the rows it gives; its neighbour differs only in the fault and gives none.
namespace flk::zorn200::test {
namespace {

// The digits after the underscore start with the year and month of the period, here 2405 for May
// 2024.
constexpr const char* kFile = "LM090001T09_24051";

// FILENAME1 is the name with its first letter turned into H: LM090001T09_24051 gives
// HM090001T09_24051. The name must not be empty, since substr(1) would throw. The fragment goes in
// unescaped and has to be well-formed XML.
std::string personalFile(const std::string& person, const std::string& fileName = kFile) {
  return "<PERS_LIST><ZGLV><VERSION>3.2</VERSION><DATA>2024-06-01</DATA><FILENAME>" + fileName +
         "</FILENAME><FILENAME1>H" + fileName.substr(1) + "</FILENAME1></ZGLV><PERS>" + person +
         "</PERS></PERS_LIST>";
}

// A person with every name and a valid SNILS; the text replaces the elements after ID_PAC.
std::string person(const std::string& elements) {
  // Only ID_PAC is supplied here, so names, sex and birth date must come from the argument. The 5
  // returns in the expected texts.
  return "<ID_PAC>5</ID_PAC>" + elements;
}

// The patronymic has the feminine form, in line with W 2 of kBorn, so cases built from both draw
// no row about patronymic and sex.
const std::string kNames = "<FAM>Иванова</FAM><IM>Анна</IM><OT>Петровна</OT>";
const std::string kBorn = "<W>2</W><DR>2001-03-01</DR>";

// Holds no check identifier, so these tests do not notice a change of codest alone.
struct ExpectedRow {
  int code;
  std::string text;
  std::string element;
};

struct PersonCase {
  const char* name;
  std::string faulty;
  std::vector<ExpectedRow> rows;
  std::string neighbour;
};

void PrintTo(const PersonCase& c, std::ostream* os) {
  *os << c.name;
}

// In the SNILS case the digits 112233445, weighted from 9 down to 1, add up to 95, which makes 96
// the planted fault.
std::vector<PersonCase> personCases() {
  // Rows on DR_P end only in the bracketed part, which is why their cases spell it out instead of
  // using this tail.
  const std::string id = ". ID_PAC = 5(ID_PAC=5)";
  // Under DOST 4 the day must be the first: 15.03 fails, 01.03 passes. Under DOST 5 the month
  // counts too: 01.03 fails, 01.01 passes. A representative must be at least 14 years older: for a
  // patient born 2001-03-01, 1988-03-05 is just under 13 years and fails, while 1987-02-25 is 14
  // years and 4 days and passes.
  return {
      {"Dost4DayNotFirst",
       person(kNames + "<W>2</W><DR>2001-03-15</DR><DOST>4</DOST>"),
       {{904, "Дата 15.03.2001 не соответствует особому случаю DOST = 4" + id, "PERS"}},
       person(kNames + "<W>2</W><DR>2001-03-01</DR><DOST>4</DOST>")},
      {"Dost5MonthNotFirst",
       person(kNames + "<W>2</W><DR>2001-03-01</DR><DOST>5</DOST>"),
       {{904, "Дата 01.03.2001 не соответствует особому случаю DOST = 5" + id, "PERS"}},
       person(kNames + "<W>2</W><DR>2001-01-01</DR><DOST>5</DOST>")},
      {"Dost6WithCalendarDate",
       person(kNames + kBorn + "<DOST>6</DOST>"),
       {{904, "Дата 01.03.2001 не соответствует особому случаю DOST = 6" + id, "PERS"}},
       person(kNames + kBorn)},
      {"Dost2WithSurname",
       person(kNames + kBorn + "<DOST>2</DOST>"),
       {{904, "Фамилия присутствует, но указан особый случай \"Отсутствует фамилия\" DOST = 2" + id,
         "PERS"}},
       person("<IM>Анна</IM><OT>Петровна</OT>" + kBorn + "<DOST>2</DOST>")},
      {"Dost3WithName",
       person(kNames + kBorn + "<DOST>3</DOST>"),
       {{904, "Имя присутствует, но указан особый случай \"Отсутствует имя\" DOST = 3" + id,
         "PERS"}},
       person("<FAM>Иванова</FAM><OT>Петровна</OT>" + kBorn + "<DOST>3</DOST>")},
      {"Dost1WithPatronymic",
       person(kNames + kBorn + "<DOST>1</DOST>"),
       {{904,
         "Отчество присутствует, но указан особый случай \"Отсутствует отчество\" DOST = 1" + id,
         "PERS"}},
       person("<FAM>Иванова</FAM><IM>Анна</IM>" + kBorn + "<DOST>1</DOST>")},
      {"NoPatronymicWithoutDost1",
       person("<FAM>Иванова</FAM><IM>Анна</IM>" + kBorn),
       {{904, "Отсутствует отчество, однако особый случай \"Отсутствует отчество\" не указан" + id,
         "PERS"}},
       person("<FAM>Иванова</FAM><IM>Анна</IM>" + kBorn + "<DOST>1</DOST>")},
      {"NoNameWithoutDost3",
       person("<FAM>Иванова</FAM><OT>Петровна</OT>" + kBorn),
       {{904, "Отсутствует имя, однако особый случай \"Отсутствует имя\" не указан" + id, "PERS"}},
       person("<FAM>Иванова</FAM><OT>Петровна</OT>" + kBorn + "<DOST>3</DOST>")},
      {"NoSurnameWithoutDost2",
       person("<IM>Анна</IM><OT>Петровна</OT>" + kBorn),
       {{904, "Отсутствует фамилия, однако особый случай \"Отсутствует фамилия\" не указан" + id,
         "PERS"}},
       person("<IM>Анна</IM><OT>Петровна</OT>" + kBorn + "<DOST>2</DOST>")},
      {"PatronymicAgainstSex",
       person("<FAM>Иванова</FAM><IM>Анна</IM><OT>Петрович</OT>" + kBorn),
       {{904, "Указанное отчество:Петрович не соответствует полу пациента 2" + id, "PERS"}},
       person(kNames + kBorn)},
      {"RepresentativePatronymicAgainstSex",
       person(kNames + kBorn + "<OT_P>Ивановна</OT_P><W_P>1</W_P><DR_P>1970-05-05</DR_P>"),
       {{904, "Указанное отчество представителя:Ивановна не соответствует полу 1" + id, "PERS"}},
       person(kNames + kBorn + "<OT_P>Иванович</OT_P><W_P>1</W_P><DR_P>1970-05-05</DR_P>")},
      {"RepresentativeBornAfterPatient",
       person(kNames + kBorn + "<DR_P>2014-03-05</DR_P>"),
       {{904,
         "Дата рождения представителя пациента должна быть больше даты рождения пациента минимум "
         "на 14 лет(PERS->DR_P, PERS->DR)(ID_PAC=5)",
         "DR_P"}},
       person(kNames + kBorn + "<DR_P>1976-03-05</DR_P>")},
      {"RepresentativeThirteenYearsOlder",
       person(kNames + kBorn + "<DR_P>1988-03-05</DR_P>"),
       {{904,
         "Дата рождения представителя пациента должна быть больше даты рождения пациента минимум "
         "на 14 лет(PERS->DR_P, PERS->DR)(ID_PAC=5)",
         "DR_P"}},
       person(kNames + kBorn + "<DR_P>1987-02-25</DR_P>")},
      {"SnilsControlNumber",
       person(kNames + kBorn + "<SNILS>112-233-445 96</SNILS>"),
       {{904, "Ошибочная контрольная сумма СНИЛС: \"112-233-445 96\"" + id, "SNILS"}},
       person(kNames + kBorn + "<SNILS>112-233-445 95</SNILS>")},
  };
}

class PersonRulesTest : public CheckFixture, public testing::WithParamInterface<PersonCase> {
 protected:
  // Rows of the person rules: the logic rows and the rows of their guard, without the rows of
  // the value checks.
  std::vector<ExpectedRow> ruleRows(const std::string& personXml,
                                    const std::string& fileName = kFile) {
    // Each parameterised test calls this twice on one fixture, and rows left by the faulty person
    // would count against the neighbour.
    journal_.rows.clear();
    load(personalFile(personXml, fileName));
    check(fileName, false);
    std::vector<ExpectedRow> rows;
    for (const Row& row : journal_.rows) {
      // The code alone does not tell the groups apart: a birth date of 2099-01-01 gives this
      // boundary row next to the rule's own row on the date.
      const bool valueCheck = row.text.starts_with("Выход за границы даты реестра");
      // The format row is let in by its text because it has code 903, which would otherwise keep
      // it out.
      if ((row.code == 904 && !valueCheck) || row.text.starts_with("Ошибка в формате данных")) {
        rows.push_back({row.code, row.text, row.element});
      }
    }
    return rows;
  }
};

bool operator==(const ExpectedRow& a, const ExpectedRow& b) {
  return a.code == b.code && a.text == b.text && a.element == b.element;
}

void PrintTo(const ExpectedRow& row, std::ostream* os) {
  *os << row.code << " " << row.text << " @" << row.element;
}

// An empty result for the neighbour speaks of rule rows only; the journal itself may still hold
// rows that ruleRows left out.
TEST_P(PersonRulesTest, FaultGivesItsRowAndTheNeighbourNone) {
  const PersonCase& c = GetParam();
  EXPECT_EQ(ruleRows(c.faulty), c.rows);
  EXPECT_EQ(ruleRows(c.neighbour), std::vector<ExpectedRow>{});
}

INSTANTIATE_TEST_SUITE_P(Persons, PersonRulesTest, testing::ValuesIn(personCases()),
                         [](const auto& test) { return std::string(test.param.name); });

class PersonRulesEdgeTest : public PersonRulesTest {};

// 30 February does not exist, so the date is taken as not given. DOST 6 accepts exactly that, the
// reverse of Dost6WithCalendarDate, where a real date is the fault.
TEST_F(PersonRulesEdgeTest, ABirthDateOffTheCalendarCountsAsMissingUnlessDost6) {
  const std::string id = ". ID_PAC = 5(ID_PAC=5)";
  EXPECT_EQ(ruleRows(person(kNames + "<W>2</W><DR>2001-02-30</DR>")),
            (std::vector<ExpectedRow>{{904, "Не заполнена дата рождения" + id, "PERS"}}));
  EXPECT_EQ(ruleRows(person(kNames + "<W>2</W><DR>2001-02-30</DR><DOST>6</DOST>")),
            std::vector<ExpectedRow>{});
}

TEST_F(PersonRulesEdgeTest, ABirthDateInTheFuture) {
  EXPECT_EQ(
      ruleRows(person(kNames + "<W>2</W><DR>2099-01-01</DR>")),
      (std::vector<ExpectedRow>{{904, "Ошибочная дата рождения. ID_PAC = 5(ID_PAC=5)", "PERS"}}));
}

// Unlike the patient's own DR, an impossible DR_P is not treated as missing but reported on its
// own element.
TEST_F(PersonRulesEdgeTest, ARepresentativeBirthDateOffTheCalendarIsAFormatRow) {
  const auto rows = ruleRows(person(kNames + kBorn + "<DR_P>2001-02-30</DR_P>"));
  EXPECT_EQ(rows, (std::vector<ExpectedRow>{{903, "Ошибка в формате данных(ID_PAC=5)", "DR_P"}}));
}

TEST_F(PersonRulesEdgeTest, PatronymicsAreNotTestedAgainstSexBefore2018) {
  // 1712 puts the period in December 2017. Both patronymics contradict the sex given, and under
  // kFile each such mismatch has a row in the case table.
  const std::string fileName = "LM090001T09_17121";
  EXPECT_EQ(ruleRows(person("<FAM>Иванова</FAM><IM>Анна</IM><OT>Петрович</OT>" + kBorn +
                            "<OT_P>Ивановна</OT_P><W_P>1</W_P>"),
                     fileName),
            std::vector<ExpectedRow>{});
}

}  // namespace
}  // namespace flk::zorn200::test
