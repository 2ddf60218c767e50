/*
 * Runs the registry checker on a small XML registry and compares the journal rows it leaves with
 * expected ones. A fixture holds the registry and its code books; a test hands it a function that
 * changes the parsed registry, the books or both, and rowsAfter reloads the XML, applies that
 * function, runs the check and returns the rows. Two parameterised suites drive it from tables:
 * one expects given rows for a planted fault, the other also runs a near-identical registry that
 * must give none. Single tests at the end cover missing regional books and the months at which
 * rules start or stop.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CheckFixture.h"

// The element rules of the older registry format, on a high-tech registry of April 2018 whose
// record holds one SLUCH: each case plants one fault and names every row the check then gives;
// the registry without the fault passes.
namespace flk::zorn200::test {
namespace {

// Default name handed to the check. It has to equal FILENAME in the registry text, or the file
// name rule adds a row to each case that uses the default.
constexpr const char* kFile = "TM090001T09_18041";

std::string legacyRegistry() {
  return R"(<ZL_LIST>
<ZGLV><VERSION>1.0</VERSION><DATA>2018-05-05</DATA><FILENAME>TM090001T09_18041</FILENAME><SD_Z>1</SD_Z></ZGLV>
<SCHET><CODE>1</CODE><CODE_MO>090001</CODE_MO><YEAR>2018</YEAR><MONTH>4</MONTH><NSCHET>1</NSCHET>
<DSCHET>2018-05-05</DSCHET><PR_NOV>0</PR_NOV><SUMMAV>1000.00</SUMMAV></SCHET>
<ZAP><N_ZAP>1</N_ZAP><PR_NOV>0</PR_NOV>
<PACIENT><ID_PAC>1</ID_PAC><VPOLIS>3</VPOLIS><NPOLIS>7700000000000008</NPOLIS><SMO>09001</SMO><NOVOR>0</NOVOR></PACIENT>
<SLUCH><IDCASE>1</IDCASE><USL_OK>1</USL_OK><VIDPOM>32</VIDPOM><FOR_POM>3</FOR_POM><VID_HMP>09.00.1.001</VID_HMP>
<METOD_HMP>451</METOD_HMP><LPU>090001</LPU><PROFIL>100</PROFIL><DET>0</DET><TAL_D>2018-03-20</TAL_D>
<TAL_P>2018-04-02</TAL_P><NHISTORY>1</NHISTORY><DATE_1>2018-04-02</DATE_1><DATE_2>2018-04-10</DATE_2>
<DS1>M17.1</DS1><VK>1</VK><CODE_MES1>st100</CODE_MES1><RSLT>101</RSLT><ISHOD>102</ISHOD><PRVS>100</PRVS>
<DOLGNOST>1</DOLGNOST><IDDOKT>1</IDDOKT><IDSP>33</IDSP><TARIF>1000.00</TARIF><SUMV>1000.00</SUMV>
<USL><IDSERV>1</IDSERV><LPU>090001</LPU><PROFIL>100</PROFIL><DET>0</DET><DATE_IN>2018-04-03</DATE_IN>
<DATE_OUT>2018-04-03</DATE_OUT><DS>M17.1</DS><CODE_USL>A16.04.021.010</CODE_USL><KOL_USL>1</KOL_USL>
<TARIF>0</TARIF><SUMV_USL>0</SUMV_USL><DOLGNOST>1</DOLGNOST></USL>
</SLUCH></ZAP></ZL_LIST>)";
}

// Needed ahead of its definition because the case structs store functions taking a reference to
// it.
class LegacyRegistry;

// One row of the fault table. The texts are compared in order and in full, while the element is
// compared for the first row alone.
struct LegacyCase {
  const char* name;
  std::function<void(LegacyRegistry&)> fault;
  std::vector<std::string> rows;  // texts, all with code 904 and no check identifier
  std::string element;            // where the first row is reported
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so a failure
// shows the case name instead of a dump of the struct. It must stay in the namespace of LegacyCase
// to be found.
void PrintTo(const LegacyCase& c, std::ostream* os) {
  *os << c.name;
}

// The registry above with its books, and the means to plant a fault in it.
class LegacyRegistry : public CheckFixture {
 public:
  LegacyRegistry() { useAllBooks(); }
  // Starts from a fresh set, so books replaced by an earlier fault are gone afterwards. The
  // neighbour test relies on this between its two runs.
  void useAllBooks() {
    books_ = makeBooks();
    addFormatBooks(*books_);
    addRegionalBooks(*books_);
  }
  // Kept apart from the regional books so that a test can load these alone. The lists hold the
  // registry's own codes and also many that cases switch to: 201 is in V009 and 301 in V012, so a
  // wrong RSLT or ISHOD is still a known code and fails just on its conditions.
  static void addFormatBooks(nsi::TNsiPak& books) {
    books.setBook(makeBook("F003", {"090001", "070805"}));
    books.setBook(makeBook("V006", {"1", "2", "3", "4"}));
    books.setBook(makeBook("V008", {"13", "31", "32"}));
    books.setBook(makeBook("V002", {"100", "84", "56", "55"}));
    books.setBook(makeBook("V009", {"101", "102", "201"}));
    books.setBook(makeBook("V012", {"101", "102", "301"}));
    books.setBook(makeBook("V015", {"100", "76"}));
    books.setBook(makeBook("V018", {"09.00.1.001", "09.00.2.001"}));
    books.setBook(makeBook("V019", {"451", "452"}));
    books.setBook(makeBook("V001", {"A16.04.021.010", "A18.05.011"}));
    books.setBook(makeBook("V001_M", {"st100", "st200"}));
    books.setBook(makeBook("V001_M_D", {"D1", "D2"}));
    books.setBook(makeBook("M001", {"M17.1", "M16.1"}));
  }
  // Most entries are pairs joined by a comma, and their order matters: T017 holds conditions then
  // kind of care, so "1,32" admits USL_OK 1 with VIDPOM 32, while 1 with 31 is a fault. T016 pairs
  // a MES with its tariff written as in the registry, 1000.00.
  static void addRegionalBooks(nsi::TNsiPak& books) {
    books.setBook(makeBook("T001", {"451,M17.1"}));
    books.setBook(makeBook("T002", {"451,09.00.1.001"}));
    books.setBook(makeBook("T003", {"100,09.00.1.001"}));
    books.setBook(makeBook("T005", {"100,M17.1"}));
    books.setBook(makeBook("T006", {"100,1", "100,2"}));
    books.setBook(makeBook("T008", {"D1,st100"}));
    books.setBook(makeBook("T009", {"st200"}));
    books.setBook(makeBook("T010", {"A16.04.021.010,st100"}));
    books.setBook(makeBook("T011", {"st100"}));
    books.setBook(makeBook("T012", {"st100"}));
    books.setBook(makeBook("T013", {"st100,M17.1"}));
    books.setBook(makeBook("T014", {"100", "84"}));
    books.setBook(makeBook("T015", {"100,100"}));
    books.setBook(makeBook("T016", {"st100,1000.00"}));
    books.setBook(makeBook("T017", {"1,32", "3,13"}));
  }
  // Cases count on the new book taking the place of the one with the same name. Were entries
  // merged, giving T014 only "84" would leave profile 100 admitted and plant no fault.
  void useBook(nsi::TNsi book) { books_->setBook(std::move(book)); }
  // Takes the element away altogether, which differs from setting it to an empty text: an empty
  // element can earn a format row of its own.
  void drop(const std::string& path) { remove(path); }
  // Splits at the last slash, so "ZAP/SLUCH/TAL_D" writes TAL_D under ZAP/SLUCH. The path
  // therefore needs at least one slash. The last element may be absent beforehand, as with
  // SCHET/PLAT, but its parent must exist.
  void set(const std::string& path, const std::string& text) {
    const auto slash = path.rfind('/');
    const xml::Node parent = at(path.substr(0, slash));
    // A fatal assertion leaves this method only. The test is marked failed, yet the fault function
    // and the check after it still run.
    ASSERT_TRUE(parent) << path;
    xml::writeString(parent, path.substr(slash + 1), text);
  }
  // The order is fixed: the fault edits the loaded document, so it must come after load and before
  // check. Books are not reset here, so changes made to them before the call, or by an earlier
  // call in the same test, still apply.
  std::vector<Row> rowsAfter(const std::function<void(LegacyRegistry&)>& fault,
                             const std::string& fileName = kFile) {
    // A test may call this twice, and rows of the first run must not count in the second.
    journal_.rows.clear();
    load(legacyRegistry());
    // An empty function stands for the unchanged registry; calling it would throw
    // std::bad_function_call.
    if (fault) {
      fault(*this);
    }
    check(fileName);
    return journal_.rows;
  }
};

// Serves both TEST_P and TEST_F tests. Those written with TEST_F have no parameter and must not
// call GetParam.
class LegacyRulesTest : public LegacyRegistry, public testing::WithParamInterface<LegacyCase> {};

// Code, check identifier and text are joined into one string. With an empty identifier the result
// is "904 " plus the text, so an unexpected identifier makes the comparison fail as well.
std::vector<std::string> rowTexts(const std::vector<Row>& rows) {
  std::vector<std::string> result;
  for (const Row& row : rows) {
    result.push_back(std::to_string(row.code) + " " + row.codest + row.text);
  }
  return result;
}

// Path and text are captured by value because the function is stored in a case and runs long after
// the arguments are gone.
std::function<void(LegacyRegistry&)> setting(const std::string& path, const std::string& text) {
  return [path, text](LegacyRegistry& t) { t.set(path, text); };
}

// Rows must be listed in the order the check gives them. A fault that would break several rules
// also adjusts the books of the others, so that the rule under test speaks alone. Where that is
// not done, the further rows are listed: patient 7 is missing from the personal data, so the sex
// rule reports too.
std::vector<LegacyCase> legacyCases() {
  return {
      {"UnknownPatient",
       setting("ZAP/PACIENT/ID_PAC", "7"),
       {"Идентификатор пациента 7 не найден в файле персональных данных. (см. PACIENT->ID_PAC, "
        "PERS->ID_PAC)",
        "Пол пациента не соответствует профилю МП 100 (PERS->W, SLUCH->PROFIL)"},
       "ID_PAC"},
      {"InsurerOtherThanPayer",
       [](LegacyRegistry& t) { t.set("SCHET/PLAT", "12345"); },
       {"Код СМО у пациента 09001 не совпадает с кодом плательщика 12345 (см. "
        "SCHET->PLAT,PACIENT->SMO)"},
       "SMO"},
      {"FileNameOtherThanTheFile",
       setting("ZGLV/FILENAME", "TM090001T09_18042"),
       {"Содержимое поля FILENAME: TM090001T09_18042 не соответствует имени файла: "
        "TM090001T09_18041"},
       "FILENAME"},
      {"ResultOfOtherConditions",
       setting("ZAP/SLUCH/RSLT", "201"),
       {"Условия оказания МП 1 не соответствуют результату обращения 201 (см. SLUCH->USL_OK, "
        "SLUCH->RSLT)"},
       "RSLT"},
      {"OutcomeOfOtherConditions",
       setting("ZAP/SLUCH/ISHOD", "301"),
       {"Условия оказания МП 1 не соответствуют исходу лечения 301 (см. SLUCH->USL_OK, "
        "SLUCH->ISHOD)"},
       "ISHOD"},
      {"UnifiedPolicyControlDigit",
       setting("ZAP/PACIENT/NPOLIS", "7700000000000009"),
       {"Ошибка в контрольной сумме ЕНП. Номер случая: 1 (см. PACIENT->VPOLIS, PACIENT->NPOLIS)"},
       "NPOLIS"},
      {"NewbornSignFormat",
       setting("ZAP/PACIENT/NOVOR", "3"),
       {"Ошибка формата поля NOVOR (см. PACIENT->NOVOR)"},
       "NOVOR"},
      {"CouponAfterTheCase",
       setting("ZAP/SLUCH/TAL_D", "2018-04-11"),
       {"Дата выдачи талона ВМП(TAL_D):11.04.2018 не может быть позднее даты оказания "
        "ВМП(DATE_2):10.04.2018"},
       "TAL_D"},
      {"AdultSignWithChildrenProfile",
       [](LegacyRegistry& t) {
         // Profile 55 replaces 100 in both the case and its service, and the five books below are
         // rewritten to admit it. What remains is DET 0 against a children's profile.
         t.set("ZAP/SLUCH/PROFIL", "55");
         t.set("ZAP/SLUCH/USL/PROFIL", "55");
         t.useBook(makeBook("T003", {"55,09.00.1.001"}));
         t.useBook(makeBook("T005", {"55,M17.1"}));
         t.useBook(makeBook("T006", {"55,1"}));
         t.useBook(makeBook("T014", {"55"}));
         t.useBook(makeBook("T015", {"55,100"}));
       },
       {"Указанный профиль 55 относится к детским. Указан признак взрослого профиля. DET=0 "
        "(SLUCH->DET, SLUCH->PROFIL)"},
       "DET"},
      {"KindOfCareOfOtherConditions",
       setting("ZAP/SLUCH/VIDPOM", "31"),
       {"Вид МП 31 не соответствует условиям оказания МП 1 (SLUCH->VIDPOM, SLUCH->USL_OK)"},
       "VIDPOM"},
      {"MethodOfOtherDiagnosis",
       [](LegacyRegistry& t) {
         // T005 and T013 follow the new diagnosis, while T001 still pairs method 451 with M17.1
         // alone, which leaves the method rule as the one that fails.
         t.set("ZAP/SLUCH/DS1", "M16.1");
         t.useBook(makeBook("T005", {"100,M16.1"}));
         t.useBook(makeBook("T013", {"st100,M16.1"}));
       },
       {"Метод ВМП 451 не соответствует основному диагнозу M16.1 (SLUCH->METOD_HMP, SLUCH->DS1)"},
       "METOD_HMP"},
      {"MethodOfOtherKind",
       [](LegacyRegistry& t) {
         t.set("ZAP/SLUCH/VID_HMP", "09.00.2.001");
         t.useBook(makeBook("T003", {"100,09.00.2.001"}));
       },
       {"Метод ВМП 451 не соответствует виду ВМП 09.00.2.001 (SLUCH->METOD_HMP, "
        "SLUCH->VID_HMP)"},
       "METOD_HMP"},
      {"HighTechKindOfOtherProfile",
       [](LegacyRegistry& t) { t.useBook(makeBook("T003", {"84,09.00.1.001"})); },
       {"Вид ВМП 09.00.1.001 не соответствует профилю МП 100 (SLUCH->VID_HMP, SLUCH->PROFIL)"},
       "VID_HMP"},
      {"StayWithoutCommission",
       [](LegacyRegistry& t) { t.drop("ZAP/SLUCH/VK"); },
       {"Для способа оплаты 33 решение ВК указывается в обязательном порядке (SLUCH->IDSP, "
        "SLUCH->VK)"},
       "IDSP"},
      {"MesOfOtherCheckCode",
       setting("ZAP/SLUCH/CODE_DKK", "D2"),
       {"МЭС st100 не соответствует ДКК D2 (SLUCH->CODE_MES1, SLUCH->CODE_DKK)"},
       "CODE_MES1"},
      {"MesWithoutServices",
       [](LegacyRegistry& t) { t.useBook(makeBook("T010", {"A18.05.011,st100"})); },
       {"Для МЭС st100 не найдено соответствующих услуг в случае (SLUCH->CODE_MES1, "
        "USL->CODE_USL)"},
       "CODE_MES1"},
      {"MesOfOtherDiagnosis",
       [](LegacyRegistry& t) { t.useBook(makeBook("T013", {"st100,M16.1"})); },
       {"Диагноз M17.1 не соответствует МЭС st100 (SLUCH->CODE_MES1, SLUCH->DS1)"},
       "CODE_MES1"},
      {"DiagnosisOfOtherProfile",
       [](LegacyRegistry& t) { t.useBook(makeBook("T005", {"100,M16.1"})); },
       {"Основной диагноз случая не соответствует профилю МП 100 (SLUCH->DS1, SLUCH->PROFIL)"},
       "DS1"},
      {"ProfileOfOtherSex",
       [](LegacyRegistry& t) { t.useBook(makeBook("T006", {"100,2"})); },
       {"Пол пациента не соответствует профилю МП 100 (PERS->W, SLUCH->PROFIL)"},
       "PROFIL"},
      {"ProfileOutsideTheScheme",
       [](LegacyRegistry& t) { t.useBook(makeBook("T014", {"84"})); },
       {"Профиль 100 не входит в ОМС (SLUCH->PROFIL)", "Профиль 100 не входит в ОМС (USL->PROFIL)"},
       "PROFIL"},
      {"ProfileOfOtherSpeciality",
       [](LegacyRegistry& t) { t.useBook(makeBook("T015", {"100,76"})); },
       {"Профиль 100 не соответствует специальности 100 (SLUCH->PROFIL,SLUCH->PRVS)"},
       "PROFIL"},
      {"TariffOfOtherMes",
       setting("ZAP/SLUCH/TARIF", "999.00"),
       {"Тариф 999.00 не соответствует МЭС st100 (SLUCH->CODE_MES1,SLUCH->TARIF)"},
       "CODE_MES1"},
      {"DialysisServiceWithoutTariff",
       setting("ZAP/SLUCH/IDSP", "4"),
       {"Некорректно указан тариф в услуге для способа оплаты 4 (USL->TARIF, SLUCH->IDSP)"},
       "USL"},
      {"DialysisServiceOfAnotherOrganisation",
       [](LegacyRegistry& t) {
         // The tariff is set because a zero one under payment 4 gives the row of the previous
         // case, and T010 because st100 must find a matching service. The organisation stays
         // 090001, which is what the rule objects to.
         t.set("ZAP/SLUCH/IDSP", "4");
         t.set("ZAP/SLUCH/USL/CODE_USL", "A18.05.011");
         t.set("ZAP/SLUCH/USL/TARIF", "100.00");
         t.useBook(makeBook("T010", {"A18.05.011,st100"}));
       },
       {"Указанная услуга A18.05.011 не допустима для МО 090001 (USL->CODE_USL, SCHET->CODE_MO)"},
       "IDSP"},
      {"VisitsAboveTheDaysOfTheCase",
       [](LegacyRegistry& t) {
         // Both end days count: 2 to 10 April is 10 - 2 + 1 = 9 possible visits, so 10 is one too
         // many.
         t.set("ZAP/SLUCH/IDSP", "29");
         t.set("ZAP/SLUCH/ED_COL", "10");
       },
       {"Количество указанных посещений 10,00 превышает максимально возможное 9. Способ оплаты "
        "29. Начало случая 02.04.2018. Окончание случая 10.04.2018"},
       "ED_COL"},
      {"StayUnitsAgainstStays",
       setting("ZAP/SLUCH/ED_COL", "1"),
       {"Количество единиц оплаты медпомощи 1,00 не соответствует количеству случаев 0. Способ "
        "оплаты 33"},
       "ED_COL"},
      {"ZeroDurationOfDayCare",
       [](LegacyRegistry& t) {
         t.set("ZAP/SLUCH/IDSP", "43");
         t.set("ZAP/SLUCH/ED_COL", "0");
       },
       {"Нулевая длительность лечения для 43 способа оплаты не допустима "
        "(SLUCH->ED_COL,SLUCH->IDSP)"},
       "ED_COL"},
      {"ZeroServices",
       setting("ZAP/SLUCH/USL/KOL_USL", "0"),
       {"Нулевое количество услуг недопустимо (USL->KOL_USL)"},
       "KOL_USL"},
  };
}

// The baseline for the tables: if the unchanged registry gave rows, they would mix with those of
// the planted faults.
TEST_F(LegacyRulesTest, TheValidRegistryPasses) {
  EXPECT_EQ(rowTexts(rowsAfter({})), std::vector<std::string>{});
}

TEST_P(LegacyRulesTest, FaultGivesItsRows) {
  const LegacyCase& c = GetParam();
  const auto rows = rowsAfter(c.fault);
  std::vector<std::string> expected;
  for (const std::string& text : c.rows) {
    expected.push_back("904 " + text);
  }
  EXPECT_EQ(rowTexts(rows), expected);
  // The comparison above does not stop the test, and front() on an empty vector is undefined.
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().element, c.element);
}

// Case names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Legacy, LegacyRulesTest, testing::ValuesIn(legacyCases()),
                         [](const auto& test) { return std::string(test.param.name); });

// A rule's row on a registry and a neighbour that differs from it only where the rule looks and
// passes. The rows are compared whole: text, code and the element each is reported on.
struct NeighbourCase {
  const char* name;
  std::function<void(LegacyRegistry&)> faulty;
  // Unlike LegacyCase, the text here begins with the code, since a case may expect both 903 and
  // 904 rows.
  std::vector<std::pair<std::string, std::string>> rows;  // text, element
  // Left empty when the neighbour is the unchanged registry.
  std::function<void(LegacyRegistry&)> neighbour;
};

void PrintTo(const NeighbourCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<std::pair<std::string, std::string>> textsAndElements(const std::vector<Row>& rows) {
  std::vector<std::pair<std::string, std::string>> result;
  for (const Row& row : rows) {
    result.emplace_back(std::to_string(row.code) + " " + row.codest + row.text, row.element);
  }
  return result;
}

// A stay in day care of a dialysis centre, paid by the session: everything the dialysis rules ask
// of it holds but its services.
void dialysisDayCare(LegacyRegistry& t) {
  // The new organisation and RSLT 201 are already in the books; ISHOD 201 is not in V012 and
  // conditions 2 are not in T017, so both are replaced. T010 admits either service for st100, so
  // swapping the service code in the neighbour does not disturb the MES rule.
  t.set("SCHET/CODE_MO", "070805");
  t.set("ZAP/SLUCH/IDSP", "4");
  t.set("ZAP/SLUCH/USL_OK", "2");
  t.set("ZAP/SLUCH/VIDPOM", "13");
  t.set("ZAP/SLUCH/RSLT", "201");
  t.set("ZAP/SLUCH/ISHOD", "201");
  t.set("ZAP/SLUCH/USL/TARIF", "100.00");
  t.useBook(makeBook("T017", {"2,13"}));
  t.useBook(makeBook("V012", {"201"}));
  t.useBook(makeBook("T010", {"A16.04.021.010,st100", "A18.05.011,st100"}));
}

// Outpatient dialysis at a peritoneal dialysis centre, without a tariff standard.
void peritonealDialysis(LegacyRegistry& t) {
  // Must come first, since the lines below overwrite parts of what it sets, T017 and V012 among
  // them. CODE_MES1 is dropped because a MES under conditions 3 gives a row of its own.
  dialysisDayCare(t);
  t.set("SCHET/CODE_MO", "070560");
  t.set("ZAP/SLUCH/USL_OK", "3");
  t.set("ZAP/SLUCH/RSLT", "301");
  t.set("ZAP/SLUCH/ISHOD", "301");
  t.drop("ZAP/SLUCH/CODE_MES1");
  t.useBook(makeBook("F003", {"090001", "070560"}));
  t.useBook(makeBook("T017", {"3,13"}));
  t.useBook(makeBook("V009", {"301"}));
  t.useBook(makeBook("V012", {"301"}));
}

// An outpatient visit billed with a tariff standard (MES), which belongs to stays.
void outpatientVisit(LegacyRegistry& t) {
  t.set("ZAP/SLUCH/USL_OK", "3");
  t.set("ZAP/SLUCH/VIDPOM", "13");
  t.set("ZAP/SLUCH/RSLT", "301");
  t.set("ZAP/SLUCH/ISHOD", "301");
  t.useBook(makeBook("T017", {"3,13"}));
  t.useBook(makeBook("V009", {"301"}));
}

// Neighbours repeat the setup of the faulty registry and then change the one thing the rule looks
// at. With empty USL_OK the format row is the sole one expected: rules that compare conditions
// must add nothing.
std::vector<NeighbourCase> neighbourCases() {
  return {
      {"DialysisCentreWithoutADialysisService",
       dialysisDayCare,
       {{"904 Способ оплаты 4 требует указания услуг относящихся к гемодиализу (SLUCH->IDSP, "
         "USL->CODE_USL)",
         "IDSP"}},
       [](LegacyRegistry& t) {
         dialysisDayCare(t);
         t.set("ZAP/SLUCH/USL/CODE_USL", "A18.05.011");
       }},
      {"PeritonealDialysisCentreWithoutADialysisService",
       peritonealDialysis,
       {{"904 Способ оплаты 4 требует указания услуг относящихся к гемодиализу (SLUCH->IDSP, "
         "USL->CODE_USL)",
         "IDSP"}},
       [](LegacyRegistry& t) {
         peritonealDialysis(t);
         // This service is not in the default V001, so the book is extended along with it.
         t.set("ZAP/SLUCH/USL/CODE_USL", "A18.30.001");
         t.useBook(makeBook("V001", {"A16.04.021.010", "A18.30.001"}));
       }},
      {"MesOfAnOutpatientVisit",
       outpatientVisit,
       {{"904 МЭС допускается только при условиях оказания 1 и 2 (SLUCH->CODE_MES1, "
         "SLUCH->USL_OK)",
         "CODE_MES1"}},
       [](LegacyRegistry& t) {
         outpatientVisit(t);
         t.drop("ZAP/SLUCH/CODE_MES1");
       }},
      {"MesWithEmptyConditions",
       setting("ZAP/SLUCH/USL_OK", ""),
       {{"903 Нарушение формата данных N(2)(Тег не заполнен)", "USL_OK"}},
       {}},
      {"EmptyCheckCodeIsAbsent",
       [](LegacyRegistry& t) {
         // T009 lists st100 as a MES that requires a check code. An empty CODE_DKK does not meet
         // that demand and is also a format error, hence two rows, the 904 one first.
         t.set("ZAP/SLUCH/CODE_DKK", "");
         t.useBook(makeBook("T009", {"st100"}));
       },
       {{"904 МЭС st100 требует обязательного наличия ДКК(SLUCH->CODE_MES1, SLUCH->CODE_DKK)",
         "CODE_MES1"},
        {"903 Нарушение формата данных T(10)(Тег не заполнен)", "CODE_DKK"}},
       [](LegacyRegistry& t) {
         // D1 is the code T008 pairs with st100; D2 would trade this row for a mismatch row.
         t.set("ZAP/SLUCH/CODE_DKK", "D1");
         t.useBook(makeBook("T009", {"st100"}));
       }},
  };
}

// A class of its own because a parameterised fixture has one parameter type, and LegacyRulesTest
// already takes LegacyCase.
class LegacyNeighbourTest : public LegacyRegistry,
                            public testing::WithParamInterface<NeighbourCase> {};

TEST_P(LegacyNeighbourTest, TheRuleGivesItsRowAndTheNeighbourNone) {
  const NeighbourCase& c = GetParam();
  EXPECT_EQ(textsAndElements(rowsAfter(c.faulty)), c.rows);
  // Undoes the books replaced by the faulty run, so the neighbour passes on the full set plus its
  // own changes.
  useAllBooks();
  EXPECT_EQ(textsAndElements(rowsAfter(c.neighbour)),
            (std::vector<std::pair<std::string, std::string>>{}));
}

INSTANTIATE_TEST_SUITE_P(Legacy, LegacyNeighbourTest, testing::ValuesIn(neighbourCases()),
                         [](const auto& test) { return std::string(test.param.name); });

// VIDPOM 31 gives a row in KindOfCareOfOtherConditions, where T017 is loaded. Here the same fault
// must give none, so an absent book has to switch its rule off rather than reject each value.
TEST_F(LegacyRulesTest, WithoutTheRegionalBooksTheirRulesStaySilent) {
  books_ = makeBooks();
  addFormatBooks(*books_);
  EXPECT_EQ(rowTexts(rowsAfter(setting("ZAP/SLUCH/VIDPOM", "31"))), std::vector<std::string>{});
}

// Same VIDPOM fault, moved to December 2017. Rows of other rules are tolerated: the loop looks
// only for the opening words of this rule's text.
TEST_F(LegacyRulesTest, TheKindOfCareRuleStartsIn2018) {
  const auto rows = rowsAfter(
      [](LegacyRegistry& t) {
        t.set("SCHET/YEAR", "2017");
        t.set("SCHET/MONTH", "12");
        // FILENAME and the name passed to the check change together with the period, 1712 in place
        // of 1804, to keep the file name rule out of it.
        t.set("ZGLV/FILENAME", "TM090001T09_17121");
        t.set("ZAP/SLUCH/VIDPOM", "31");
      },
      "TM090001T09_17121");
  for (const Row& row : rows) {
    EXPECT_EQ(row.text.find("Вид МП"), std::string::npos) << row.text;
  }
}

TEST_F(LegacyRulesTest, TheCurrentFormatTakesMay) {
  // In April this book gives the sex row, as ProfileOfOtherSex shows. It can be set before the run
  // because rowsAfter leaves the books alone.
  books_->setBook(makeBook("T006", {"100,2"}));
  const auto may = rowsAfter(
      [](LegacyRegistry& t) {
        t.set("SCHET/MONTH", "5");
        t.set("ZGLV/FILENAME", "TM090001T09_18051");
      },
      "TM090001T09_18051");
  // Only the sex row is ruled out; the May registry may earn other rows without failing the test.
  for (const Row& row : may) {
    EXPECT_EQ(row.text.find("Пол пациента"), std::string::npos) << row.text;
  }
}

}  // namespace
}  // namespace flk::zorn200::test
