/*
 * Runs RuleCaseTest over entries that mostly insert raw XML next to a known piece of the valid
 * registry and list the rows this must bring. afterMain builds the commonest edit, and rows with
 * long messages are kept as constants above the table. Age decides several rules here, so some
 * entries go on to name the file and the patient's birth date. An entry with an empty list of rows
 * describes a registry that should pass.
 */
#include "RuleCase.h"

// Rules on the diagnoses of a case, newborn weights, COVID-19 and the structure of a case, each a
// planted fault in the valid registry of May 2024 beside a valid neighbour.
namespace flk::zorn200::test {
namespace {

const std::string kSl = "ZAP/Z_SL/SL";
// Must match the text of validRegistry() letter for letter, or there is nothing to replace. The
// service repeats the diagnosis in a DS element, which this string does not match, so the edit
// touches the stay only.
const std::string kDs1 = "<DS1>J06.9</DS1>";

// Puts the given XML straight after DS1 by replacing DS1 with itself plus the addition. This fixes
// the position of the new elements, before C_ZAB, and lets one edit add several of them, such as a
// DS2 followed by a DS3.
Edit afterMain(const std::string& more) {
  return replace(kDs1, kDs1 + more);
}

// Shared by two entries because one message covers both DS2 and DS3. Repeating the main diagnosis
// brings three rows in all: this one, one on the repeating element and one on DS1 that quotes the
// codes.
const Expected kMainAsAccompanying{
    "DS1", 904, "",
    "Основной диагноз не может совпадать с диагнозом сопутствующим или диагнозом "
    "осложнения(SL->DS1, SL->DS2, SL->DS3)"};

// The limit is the first birthday, counted at the start of the case on 2 May 2024. A patient born
// on 2 May 2023 is exactly one year old and gets the row; one born on 2 June 2023 is eleven months
// old and does not.
const Expected kPerinatal{"DS2", 903, "003K.00.0600",
                          "Ошибка фиксируется при указании диагноза из рубрики Р МКБ-10 для "
                          "пациента старше 1 года. Возраст пациента вычисляется на дату начала "
                          "законченного случая"};

// Attributed to SL because the element it asks for, VNOV_D, is not there to point at. The entries
// put VNOV_D into PACIENT, after NOVOR, to satisfy the rule. They use a patient born on 2 April
// 2024, one month old, so that P07.1 does not bring the perinatal row as well.
const Expected kLowBirthWeight{"SL", 903, "003K.00.1010",
                               "Для ВМП и КСГ, связанных с выхаживанием детей с экстремально "
                               "низким весом, должен быть указан VNOV_D"};

// The list is not wrapped in amongOtherRows, so an entry names all the rows its edits bring.
// Limits are tested from both sides: VNOV_D 2500 is refused and 2499 accepted, VNOV_M 200 is
// refused and 201 accepted. J06 beside J06.9 must pass, which shows that diagnoses are compared as
// whole codes and not by prefix. U07.1 needs LEK_PR unless FOR_POM is 2; P_CEL then moves to 1.1,
// because 1.2 would break the rule on urgent visits. The birth date follows the file name by
// position, so the file name must be written out even when it is the usual one.
INSTANTIATE_TEST_SUITE_P(
    Diagnoses, RuleCaseTest,
    testing::Values(
        RuleCase{"MainRepeatedAsAccompanying",
                 {afterMain("<DS2>J06.9</DS2>")},
                 {kMainAsAccompanying,
                  {"DS2", 904, "002K.00.0430",
                   "Значение поля не должно быть равным значению поля DS2 или DS3"},
                  {"DS1", 904, "002K.00.0430",
                   "Пересечение основного диагноза \"J06.9\" с сопутствующим \"J06.9;\""}},
                 {afterMain("<DS2>I10</DS2>")}},
        RuleCase{"MainRepeatedAsComplication",
                 {afterMain("<DS3>J06.9</DS3>")},
                 {kMainAsAccompanying,
                  {"DS3", 904, "002K.00.0430",
                   "Значение поля не должно быть равным значению поля DS2 или DS3"},
                  {"DS1", 904, "002K.00.0430",
                   "Пересечение основного диагноза \"J06.9\" с осложнением \"J06.9;\""}},
                 {afterMain("<DS3>I10</DS3>")}},
        RuleCase{"AccompanyingRepeatedAsComplication",
                 {afterMain("<DS2>I10</DS2><DS3>I10</DS3>")},
                 {{"DS2", 904, "",
                   "Сопутствующий диагноз не может совпадать с диагнозом осложнения(SL->DS1, "
                   "SL->DS2, SL->DS3)"},
                  {"DS2", 904, "002K.00.0430",
                   "Пересечение сопутствующего диагноза \"I10\" с осложнением \"I10;\""}},
                 {afterMain("<DS2>I10</DS2><DS3>J06</DS3>")}},
        RuleCase{"MainIsAPrefixOfTheAccompanying",
                 {replace(kDs1, "<DS1>J06</DS1><DS2>J06.9</DS2>")},
                 {}},
        RuleCase{"PerinatalDiagnosisOfAnAdult",
                 {afterMain("<DS2>P07.1</DS2>")},
                 {kPerinatal},
                 {afterMain("<DS2>J06</DS2>")},
                 "HM090001T09_24051",
                 "2023-05-02"},
        RuleCase{"PerinatalDiagnosisOfAnInfant",
                 {afterMain("<DS2>P07.1</DS2>")},
                 {},
                 {},
                 "HM090001T09_24051",
                 "2023-06-02"},
        RuleCase{"BodyWeightZero",
                 {add(kSl + "/WEI", "0")},
                 {{"WEI", 904, "003F.00.3130", "Недопустимое значение WEI"}},
                 {add(kSl + "/WEI", "70.5")}},
        RuleCase{"BodyWeightGiven", {add(kSl + "/WEI", "70.5")}, {}},
        RuleCase{"LowBirthWeightCareWithoutBirthWeight",
                 {replace(kDs1, "<DS1>P07.1</DS1>")},
                 {kLowBirthWeight},
                 {replace(kDs1, "<DS1>P07.1</DS1>"),
                  replace("<NOVOR>0</NOVOR>", "<NOVOR>0</NOVOR><VNOV_D>1500</VNOV_D>")},
                 "HM090001T09_24051",
                 "2024-04-02"},
        RuleCase{"LowBirthWeightCareWithBirthWeight",
                 {replace(kDs1, "<DS1>P07.1</DS1>"),
                  replace("<NOVOR>0</NOVOR>", "<NOVOR>0</NOVOR><VNOV_D>1500</VNOV_D>")},
                 {},
                 {},
                 "HM090001T09_24051",
                 "2024-04-02"},
        RuleCase{"BirthWeightOutOfRange",
                 {replace("<NOVOR>0</NOVOR>", "<NOVOR>0</NOVOR><VNOV_D>2500</VNOV_D>"),
                  replace("<RSLT>", "<VNOV_M>200</VNOV_M><RSLT>")},
                 {{"VNOV_M", 903, "002F.00.0150", "Указано некорректное значение VNOV_M"},
                  {"VNOV_D", 903, "002F.00.0140", "Указано некорректное значение VNOV_D"}},
                 {replace("<NOVOR>0</NOVOR>", "<NOVOR>0</NOVOR><VNOV_D>2499</VNOV_D>"),
                  replace("<RSLT>", "<VNOV_M>201</VNOV_M><RSLT>")}},
        RuleCase{"CovidWithoutDrugs",
                 {replace(kDs1, "<DS1>U07.1</DS1>")},
                 {{"SL", 903, "003F.00.3141",
                   "Отсутствует поле LEK_PR, обязательное для диагноза U07.1"}},
                 {replace(kDs1, "<DS1>U07.1</DS1>"), set("ZAP/Z_SL/FOR_POM", "2"),
                  set(kSl + "/P_CEL", "1.1")}},
        RuleCase{"CovidOfAnEmergencyVisit",
                 {replace(kDs1, "<DS1>U07.1</DS1>"), set("ZAP/Z_SL/FOR_POM", "2"),
                  set(kSl + "/P_CEL", "1.1")},
                 {}},
        RuleCase{"DispensaryPurposeWithoutObservation",
                 {set(kSl + "/P_CEL", "1.3")},
                 {{"P_CEL", 904, "",
                   "Сведения о диспансерном наблюдении обязательно должны указываться если цель "
                   "посещения (P_CEL) = 1.3"},
                  {"SL", 904, "003F.00.0790",
                   "Сведения о диспансерном наблюдении обязательно должны указываться при цели "
                   "посещения  \"1.3\""}},
                 {set(kSl + "/P_CEL", "1.3"),
                  replace("<C_ZAB>1</C_ZAB>", "<C_ZAB>1</C_ZAB><DN>1</DN>")}},
        RuleCase{
            "DispensaryPurposeWithObservation",
            {set(kSl + "/P_CEL", "1.3"), replace("<C_ZAB>1</C_ZAB>", "<C_ZAB>1</C_ZAB><DN>1</DN>")},
            {}},
        RuleCase{"ObservationValueOutOfList",
                 {replace("<C_ZAB>1</C_ZAB>", "<C_ZAB>1</C_ZAB><DN>3</DN>")},
                 {{"SL", 904, "", "Некорректное указание сведений о диспансерном наблюдении"}},
                 {replace("<C_ZAB>1</C_ZAB>", "<C_ZAB>1</C_ZAB><DN>4</DN>")}},
        RuleCase{"TransferOfAnOutpatientCase",
                 {replace("<NHISTORY>1</NHISTORY>", "<NHISTORY>1</NHISTORY><P_PER>1</P_PER>")},
                 {{"SL", 904, "",
                   "Указан признак перевода недопустимый для условий оказания 3 "
                   "(Z_SL->SL->P_PER,Z_SL->USL_OK)"}}},
        RuleCase{"BedDaysOfAnOutpatientCase",
                 {add(kSl + "/KD", "1")},
                 {{"SL", 904, "",
                   "Указание койко-дней не предусмотрено для условий оказания МП 3 "
                   "(Z_SL->SL->KD,Z_SL->USL_OK)"}}}),
    caseName);

}  // namespace
}  // namespace flk::zorn200::test
