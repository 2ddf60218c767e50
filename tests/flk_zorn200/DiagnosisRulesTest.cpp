/*
 * Runs the diagnosis rules over a table of cases, each of which edits the sample text and lists
 * the findings it must lead to. Many cases come as a pair, one that breaks a rule and a near
 * neighbour that keeps it, so both sides of a condition are held. Cases that depend on age also
 * carry a birth date, which SetUp turns into a patient before the case is run.
 */
#include "RuleCase.h"

namespace flk::zorn200::test {
namespace {

class DiagnosisRulesTest : public RuleCaseTest {
 protected:
  void SetUp() override {
    // An empty birth date means that this method adds no patient. The initialisers of a case are
    // positional, so a case that gives a birth date must also write out the file name in front of
    // it.
    if (!GetParam().birthDate.empty()) {
      addPatient(GetParam().birthDate, "1");
    }
  }
};

// Runs once per table entry, and caseName supplies the suffix of the test's name. A new rule case
// therefore needs an entry in the table and no new test body.
TEST_P(DiagnosisRulesTest, ReportsTheDiagnosis) {
  runCase();
}

// Serves as the text to find and as the start of its replacement, so a DS2 or DS3 lands directly
// behind the main diagnosis. It has to match the sample's text exactly, since the edits are made
// on text.
const std::string kDs1 = "<DS1>J06.9</DS1>";

// One mistake can lead to several findings: a main diagnosis repeated in DS2 gives three, on DS1,
// DS2 and DS1 again, and all must be listed. Codes are compared whole, so J06 beside J06.9 is no
// repetition. For the age limit the case ends on 2024-05-03: a patient born on 2023-05-02 is past
// the first birthday and P07.1 is reported, while one born on 2023-06-02 is eleven months old and
// it is not. For the birth weight, a VNOV_D of 1500 is accepted and 2500 is refused.
INSTANTIATE_TEST_SUITE_P(
    TFlkZorn200, DiagnosisRulesTest,
    testing::Values(
        RuleCase{"MainRepeatedAsAccompanying",
                 {{kDs1, kDs1 + "<DS2>J06.9</DS2>"}},
                 {{"DS1",
                   "Основной диагноз не может совпадать с диагнозом сопутствующим или диагнозом "
                   "осложнения(SL->DS1, SL->DS2, SL->DS3)"},
                  {"DS2", "Значение поля не должно быть равным значению поля DS2 или DS3", 904,
                   "002K.00.0430"},
                  {"DS1", "Пересечение основного диагноза \"J06.9\" с сопутствующим \"J06.9;\"",
                   904, "002K.00.0430"}}},
        RuleCase{"MainRepeatedAsComplication",
                 {{kDs1, kDs1 + "<DS3>J06.9</DS3>"}},
                 {{"DS1",
                   "Основной диагноз не может совпадать с диагнозом сопутствующим или диагнозом "
                   "осложнения(SL->DS1, SL->DS2, SL->DS3)"},
                  {"DS3", "Значение поля не должно быть равным значению поля DS2 или DS3", 904,
                   "002K.00.0430"},
                  {"DS1", "Пересечение основного диагноза \"J06.9\" с осложнением \"J06.9;\"", 904,
                   "002K.00.0430"}}},
        RuleCase{"AccompanyingRepeatedAsComplication",
                 {{kDs1, kDs1 + "<DS2>I10</DS2><DS3>I10</DS3>"}},
                 {{"DS2",
                   "Сопутствующий диагноз не может совпадать с диагнозом осложнения(SL->DS1, "
                   "SL->DS2, SL->DS3)"},
                  {"DS2", "Пересечение сопутствующего диагноза \"I10\" с осложнением \"I10;\"", 904,
                   "002K.00.0430"}}},
        RuleCase{"MainIsAPrefixOfTheAccompanying", {{kDs1, "<DS1>J06</DS1><DS2>J06.9</DS2>"}}, {}},
        RuleCase{"PerinatalDiagnosisOfAnAdult",
                 {{kDs1, kDs1 + "<DS2>P07.1</DS2>"}},
                 {{"DS2",
                   "Ошибка фиксируется при указании диагноза из рубрики Р МКБ-10 для пациента "
                   "старше 1 года. Возраст пациента вычисляется на дату начала законченного "
                   "случая",
                   903, "003K.00.0600"}},
                 "HM090001T09_24051",
                 "2023-05-02"},
        RuleCase{"PerinatalDiagnosisOfAnInfant",
                 {{kDs1, kDs1 + "<DS2>P07.1</DS2>"}},
                 {},
                 "HM090001T09_24051",
                 "2023-06-02"},
        RuleCase{"BodyWeightZero",
                 {{"<DATE_2>2024-05-03</DATE_2>", "<DATE_2>2024-05-03</DATE_2><WEI>0</WEI>"}},
                 {{"WEI", "Недопустимое значение WEI", 904, "003F.00.3130"}}},
        RuleCase{"BodyWeightGiven",
                 {{"<DATE_2>2024-05-03</DATE_2>", "<DATE_2>2024-05-03</DATE_2><WEI>70.5</WEI>"}},
                 {}},
        RuleCase{"LowBirthWeightCareWithoutBirthWeight",
                 {{"<DS1>J06.9</DS1>", "<DS1>P07.1</DS1>"}},
                 {{"SL",
                   "Для ВМП и КСГ, связанных с выхаживанием детей с экстремально низким весом, "
                   "должен быть указан VNOV_D",
                   903, "003K.00.1010"}},
                 "HM090001T09_24051",
                 "2024-04-02"},
        RuleCase{"LowBirthWeightCareWithBirthWeight",
                 {{"<DS1>J06.9</DS1>", "<DS1>P07.1</DS1>"},
                  {"<NOVOR>0</NOVOR>", "<NOVOR>0</NOVOR><VNOV_D>1500</VNOV_D>"}},
                 {},
                 "HM090001T09_24051",
                 "2024-04-02"},
        RuleCase{"BirthWeightOutOfRange",
                 {{"<NOVOR>0</NOVOR>", "<NOVOR>0</NOVOR><VNOV_D>2500</VNOV_D>"},
                  {"<RSLT>", "<VNOV_M>200</VNOV_M><RSLT>"}},
                 {{"VNOV_M", "Указано некорректное значение VNOV_M", 903, "002F.00.0150"},
                  {"VNOV_D", "Указано некорректное значение VNOV_D", 903, "002F.00.0140"}}},
        RuleCase{"CovidWithoutDrugs",
                 {{"<DS1>J06.9</DS1>", "<DS1>U07.1</DS1>"}},
                 {{"SL", "Отсутствует поле LEK_PR, обязательное для диагноза U07.1", 903,
                   "003F.00.3141"}}},
        RuleCase{"CovidOfAnEmergencyVisit",
                 {{"<DS1>J06.9</DS1>", "<DS1>U07.1</DS1>"},
                  {"<FOR_POM>3</FOR_POM>", "<FOR_POM>2</FOR_POM>"},
                  {"<P_CEL>1.2</P_CEL>", "<P_CEL>1.1</P_CEL>"}},
                 {}},
        RuleCase{"DispensaryPurposeWithoutObservation",
                 {{"<P_CEL>1.2</P_CEL>", "<P_CEL>1.3</P_CEL>"}},
                 {{"P_CEL",
                   "Сведения о диспансерном наблюдении обязательно должны указываться если цель "
                   "посещения (P_CEL) = 1.3"},
                  {"SL",
                   "Сведения о диспансерном наблюдении обязательно должны указываться при цели "
                   "посещения  \"1.3\"",
                   904, "003F.00.0790"}}},
        RuleCase{"DispensaryPurposeWithObservation",
                 {{"<P_CEL>1.2</P_CEL>", "<P_CEL>1.3</P_CEL>"},
                  {"<C_ZAB>1</C_ZAB>", "<C_ZAB>1</C_ZAB><DN>1</DN>"}},
                 {}},
        RuleCase{"ObservationValueOutOfList",
                 {{"<C_ZAB>1</C_ZAB>", "<C_ZAB>1</C_ZAB><DN>3</DN>"}},
                 {{"SL", "Некорректное указание сведений о диспансерном наблюдении"}}},
        RuleCase{"TransferOfAnOutpatientCase",
                 {{"<NHISTORY>1</NHISTORY>", "<NHISTORY>1</NHISTORY><P_PER>1</P_PER>"}},
                 {{"SL",
                   "Указан признак перевода недопустимый для условий оказания 3 "
                   "(Z_SL->SL->P_PER,Z_SL->USL_OK)"}}},
        RuleCase{"BedDaysOfAnOutpatientCase",
                 {{"<DATE_2>2024-05-03</DATE_2>", "<DATE_2>2024-05-03</DATE_2><KD>1</KD>"}},
                 {{"SL",
                   "Указание койко-дней не предусмотрено для условий оказания МП 3 "
                   "(Z_SL->SL->KD,Z_SL->USL_OK)"}}}),
    caseName);

}  // namespace
}  // namespace flk::zorn200::test
