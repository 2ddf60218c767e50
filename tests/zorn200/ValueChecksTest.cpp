/*
 * Checks how single values in the registry are judged: number, text, code, date and diagnosis
 * forms, and the date order between a service, its case and the account. Each table entry edits
 * the valid registry by path, runs the whole check and compares the journal with the full list of
 * expected rows. Since the entire check runs, one bad value can also bring rows from rules that
 * read the same element, and those belong to the expectation. A separate fixture at the end covers
 * a service code that is out of date, which needs a book of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CheckFixture.h"

namespace flk::zorn200::test {
namespace {

// One run of the check: the edits are made in the order given, and the rows must come out in the
// order given.
struct ValueCase {
  std::string name;
  // An empty new text leaves the element in place with no content, which is reported differently
  // from an element that is absent.
  std::vector<std::pair<std::string, std::string>> edits;  // path below ZL_LIST, new text
  // An empty list means the edited registry must pass without a single row.
  std::vector<std::pair<std::string, int>> rows;           // message, code
};

class ValueChecksTest : public CheckFixture, public testing::WithParamInterface<ValueCase> {};

// The whole journal is compared, so an extra row, a lost row or a changed order fails the case.
// The value returned by check() is not looked at.
TEST_P(ValueChecksTest, ReportsTheValue) {
  load(validRegistry());
  for (const auto& [path, text] : GetParam().edits) {
    setText(path, text);
  }
  check();
  std::vector<std::pair<std::string, int>> rows;
  // Only text and code are kept for the comparison; the element a row points to is left out, so a
  // row on the wrong element would not fail here.
  for (const Row& row : journal_.rows) {
    rows.emplace_back(row.text, row.code);
  }
  EXPECT_EQ(rows, GetParam().rows);
}

// These paths end with a slash, so a case appends the bare element name.
const std::string kCase = "ZAP/Z_SL/";
const std::string kSl = "ZAP/Z_SL/SL/";
const std::string kUsl = "ZAP/Z_SL/SL/USL/";

// A case start that is no "YYYY-MM-DD" date: the format row, then the case rules that read the
// date stop at it.
ValueCase badDateForm(std::string name, std::string text) {
  // After the format row the same two rows come twice. The texts passed in vary the way the form
  // is broken: "+024-05-02" has ten characters with the dashes in the right places and still
  // fails, so length and dashes alone do not make a date.
  return {std::move(name),
          {{kCase + "DATE_Z_1", std::move(text)}},
          {{"Нарушение формата данных D", 903},
           {"Ошибка в формате данных", 903},
           {"Ошибка обработки формата элемента", 903},
           {"Ошибка в формате данных", 903},
           {"Ошибка обработки формата элемента", 903}}};
}

INSTANTIATE_TEST_SUITE_P(
    TFlkZorn200, ValueChecksTest,
    testing::Values(
        ValueCase{"LeadingZero", {{"ZAP/N_ZAP", "007"}}, {{"Нарушение формата данных N(8)", 903}}},
        ValueCase{"SingleZero", {{"SCHET/PR_NOV", "0"}}, {}},
        ValueCase{
            "TooLong", {{"ZAP/N_ZAP", "123456789"}}, {{"Нарушение формата данных N(8)", 903}}},
        ValueCase{"AboveMaximum",
                  {{"ZAP/PR_NOV", "4"}},
                  {{"Нарушение формата данных N(1) Превышено максимальное значение 3", 903}}},
        // The value check reports the empty element; the rules take it as absent.
        ValueCase{"EmptyText",
                  {{kSl + "NHISTORY", ""}},
                  {{"Нарушение формата данных T(50)(Тег не заполнен)", 903}}},
        ValueCase{"IntegerCodeForm",
                  {{kCase + "USL_OK", "03"}},
                  {{"Нарушение формата данных N(2)", 903},
                   {"Условия оказания МП 03 не соответствуют результату обращения 301 (см. "
                    "SLUCH->USL_OK, SLUCH->RSLT)",
                    904},
                   {"Условия оказания МП 03 не соответствуют исходу лечения 304 (см. "
                    "Z_SL->USL_OK, Z_SL->ISHOD)",
                    904},
                   {"Отсутствует лицензия на оказание помощи по профилю 97 для условий оказания 03 "
                    "и виду МП 13 в случае 1",
                    904}}},
        ValueCase{"IntegerCodeNotInBook",
                  {{kCase + "USL_OK", "9"}},
                  {{"Значение 9 не найдено в актуальном справочнике V006.", 904},
                   {"Условия оказания МП 9 не соответствуют результату обращения 301 (см. "
                    "SLUCH->USL_OK, SLUCH->RSLT)",
                    904},
                   {"Условия оказания МП 9 не соответствуют исходу лечения 304 (см. "
                    "Z_SL->USL_OK, Z_SL->ISHOD)",
                    904},
                   {"Отсутствует лицензия на оказание помощи по профилю 97 для условий оказания 9 "
                    "и виду МП 13 в случае 1",
                    904}}},
        ValueCase{"TextCodeNotInBook",
                  {{kCase + "LPU", "090099"}},
                  {{"Значение 090099 не найдено в актуальном справочнике F003.", 904},
                   {"Код МО SCHET.CODE_MO не совпадает с кодом МО в случае Z_SL.LPU", 904}}},
        ValueCase{"DecimalComma", {{kSl + "TARIF", "100,50"}}, {}},
        ValueCase{"DecimalOneDecimal", {{kSl + "TARIF", "100.5"}}, {}},
        ValueCase{"DecimalTooManyDecimals",
                  {{kSl + "TARIF", "100.505"}},
                  {{"Нарушение формата данных N(15.2)", 903}}},
        ValueCase{"DecimalEmpty",
                  {{kSl + "TARIF", ""}},
                  {{"Нарушение формата данных", 903},
                   {"Нарушение формата данных N(15.2)(Тег не заполнен)", 903}}},
        ValueCase{"DecimalNegative",
                  {{kUsl + "TARIF", "-5"}},
                  {{"Отрицательное значение PR_NOV=0", 903}}},
        ValueCase{
            "DecimalNegativeOfACorrection", {{"ZAP/PR_NOV", "3"}, {kUsl + "TARIF", "-5"}}, {}},
        ValueCase{"DateForm",
                  {{kCase + "DATE_Z_1", "02.05.2024"}},
                  {{"Нарушение формата данных D", 903},
                   // The case rules that read the date stop at it.
                   {"Ошибка в формате данных", 903},
                   {"Ошибка обработки формата элемента", 903},
                   {"Ошибка в формате данных", 903},
                   {"Ошибка обработки формата элемента", 903}}},
        badDateForm("DateLetterInMonth", "2024-1a-02"), badDateForm("DateMonth13", "2024-13-02"),
        badDateForm("DateDay32", "2024-05-32"), badDateForm("DateSignedYear", "+024-05-02"),
        badDateForm("DateSlashes", "2024/05/02"),
        ValueCase{"DateNotInCalendar",
                  {{kCase + "DATE_Z_1", "2024-02-30"}},
                  {{"Выход за границы даты реестра", 904},
                   // The case rules that read the date stop at it.
                   {"Ошибка в формате данных", 903},
                   {"Ошибка обработки формата элемента", 903},
                   {"Ошибка в формате данных", 903},
                   {"Ошибка обработки формата элемента", 903}}},
        ValueCase{
            "DateAfterTheAccount",
            {{kCase + "DATE_Z_1", "2024-06-02"}},
            {{"Выход за границы даты реестра", 904},
             {"Дата начала лечения не может быть больше даты окончания лечения(Z_SL->DATE_Z_1, "
              "Z_SL->DATE_Z_2)",
              904},
             {"Дата начала случая не может быть меньше даты начала законченного "
              "случая(Z_SL->DATE_Z_1, SL->DATE_1)",
              904},
             {"Дата начала случая 02.05.2024 меньше даты начала законченного случая "
              "02.06.2024 (Z_SL->SL->DATE_1,Z_SL->DATE_Z_1)",
              904},
             {"Минимальная дата начала случая \"02.05.2024\" не соответствует дате начала "
              "законченного случая \"02.06.2024\"",
              904}}},
        ValueCase{"NewRecordEndsBeforeThePeriod",
                  {{kSl + "DATE_2", "2024-04-30"}},
                  {{"Выход за границы отчетного периода Май 2024", 904},
                   {"Выход за границы случая  (см. SLUCH->DATE_1, SLUCH->DATE_2)", 904},
                   {"Выход за границы случая  (см. SLUCH->DATE_1, SLUCH->DATE_2)", 904},
                   {"Значение поля не должно быть больше DATE_2", 904},
                   {"Максимальная дата окончания случая \"30.04.2024\" не соответствует дате "
                    "окончания законченного случая \"03.05.2024\"",
                    904}}},
        ValueCase{"CorrectionMayEndBeforeThePeriod",
                  {{"ZAP/PR_NOV", "1"},
                   {kSl + "DATE_2", "2024-04-30"},
                   {kSl + "DATE_1", "2024-04-29"},
                   {kUsl + "DATE_IN", "2024-04-29"},
                   {kUsl + "DATE_OUT", "2024-04-30"}},
                  // The completed case still lies in May.
                  {{"Дата начала случая не может быть меньше даты начала законченного "
                    "случая(Z_SL->DATE_Z_1, SL->DATE_1)",
                    904},
                   {"Дата начала случая 29.04.2024 меньше даты начала законченного случая "
                    "02.05.2024 (Z_SL->SL->DATE_1,Z_SL->DATE_Z_1)",
                    904},
                   {"Минимальная дата начала случая \"29.04.2024\" не соответствует дате начала "
                    "законченного случая \"02.05.2024\"",
                    904},
                   {"Максимальная дата окончания случая \"30.04.2024\" не соответствует дате "
                    "окончания законченного случая \"03.05.2024\"",
                    904}}},
        ValueCase{"ServiceBeforeItsCase",
                  {{kUsl + "DATE_IN", "2024-05-01"}},
                  {{"Выход за границы случая  (см. SLUCH->DATE_1, SLUCH->DATE_2)", 904},
                   {"Значение поля не должно быть меньше DATE_1", 904}}},
        ValueCase{"ServiceDatesCross",
                  {{kUsl + "DATE_IN", "2024-05-03"}, {kUsl + "DATE_OUT", "2024-05-02"}},
                  {{"Пересечение с DATE_OUT=02.05.2024 (см. USL->DATE_IN, USL->DATE_OUT)", 904},
                   {"Значение поля не должно быть больше DATE_OUT", 904},
                   {"Пересечение с DATE_IN=03.05.2024 (см. USL->DATE_IN, USL->DATE_OUT)", 904}}},
        ValueCase{"DiagnosisTooLong",
                  {{kSl + "DS1", "J06.901"}},
                  {{"Нарушение формата данных T(10)", 903}}},
        ValueCase{"DiagnosisNotInBook",
                  {{kSl + "DS1", "j06.8"}},
                  {{"Значение j06.8 не найдено в справочнике M001.", 904}}},
        ValueCase{"DiagnosisWrittenWrong",
                  {{kSl + "DS1", "j06.9"}},
                  {{"Диагноз j06.9 указан с ошибками.", 904}}},
        ValueCase{"DiagnosisExpired",
                  {{kSl + "DS1", "A00.1"}},
                  {{"Значение A00.1 не найдено в справочнике M001.", 904},
                   {"Указан недействующий код МКБ A00.1. Способ оплаты 29", 904}}},
        ValueCase{"ExpiredDiagnosisOfAnExpertPayment",
                  {{kSl + "DS1", "A00.1"}, {kCase + "IDSP", "33"}},
                  {{"Значение A00.1 не найдено в справочнике M001.", 904}}},
        ValueCase{"PolicyEmpty",
                  {{"ZAP/PACIENT/ENP", ""}},
                  {{"Нарушение формата данных  T(16)(Тег не заполнен)", 903}}}),
    [](const testing::TestParamInfo<ValueCase>& param) { return param.param.name; });

// Kept apart from ValueCase, whose entries can edit the document but not the books.
class ServiceDatesTest : public CheckFixture {};

// The same wrong dates are given to an expired and to a current service code. The expired code
// must stop the date checks, and the current one shows that these dates do give rows.
TEST_F(ServiceDatesTest, ServiceCodeNotValidAtThePeriodRunsNoDateChecks) {
  nsi::TNsi v001 = makeBook("V001", {"B01.026.001"});
  // The record's single period has 31 December 2020 as its one bound, so the code does not count
  // as valid for the account of May 2024, although the book still contains it.
  nsi::TNsiRecord expired;
  nsi::AddPeriod(expired, logic::dateOf(2020, 12, 31), std::nullopt);
  v001.addEntry("A16.07.001", std::move(expired));
  books_->setBook(std::move(v001));
  const std::string usl = "ZAP/Z_SL/SL/USL/";
  for (const char* code : {"A16.07.001", "B01.026.001"}) {
    // Loaded anew for each code, so that the edits start from the valid registry both times.
    load(validRegistry());
    setText(usl + "CODE_USL", code);
    setText(usl + "DATE_IN", "2024-05-03");
    setText(usl + "DATE_OUT", "2024-05-01");
    // The journal belongs to the fixture and outlives one turn of the loop; rows from the first
    // code would otherwise be counted for the second.
    journal_.rows.clear();
    check();
    std::size_t dateRows = 0;
    for (const Row& row : journal_.rows) {
      // Each comparison adds 0 or 1. Other rows that these edits cause, such as those on the code
      // itself, are not counted.
      dateRows += row.text.starts_with("Выход за границы случая") ||
                  row.text.starts_with("Пересечение с DATE_");
    }
    // Three rows for the current code: DATE_OUT of 1 May lies before the case start of 2 May, and
    // the crossing of 3 May with 1 May is reported once for each of the two dates. The code is
    // turned into a std::string because comparing the raw pointers would compare addresses.
    EXPECT_EQ(dateRows, std::string(code) == "B01.026.001" ? 3U : 0U) << code;
  }
}

}  // namespace
}  // namespace flk::zorn200::test
