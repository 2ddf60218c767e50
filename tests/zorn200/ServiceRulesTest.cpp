/*
 * Runs each planted fault below through the two RuleCaseTest tests: the fault must give exactly
 * its rows, and the neighbour must give none of them. A case is a list of edits that the fixture
 * applies to the valid registry, so a row can only come from those edits. The helper functions and
 * the shared Expected constants serve faults that need several edits, or rows that more than one
 * case expects. A neighbour stays as close to its fault as it can, so that it marks the exact edge
 * of the rule. Some neighbours break a different rule, which the second test allows.
 */
#include "RuleCase.h"

// Rules of services, tariffs, units of care, staff and coefficients, each a planted fault in the
// valid registry of May 2024 beside a valid neighbour.
namespace flk::zorn200::test {
namespace {

// The paths end without a slash, so each case joins its own "/NAME" to them, while add() takes the
// new element's full path in the same way.
const std::string kSl = "ZAP/Z_SL/SL";
const std::string kUsl = "ZAP/Z_SL/SL/USL";

// A tariff group of the case with the coefficient of the doctors' pay.
Edit tariffGroup(const std::string& coefficient) {
  // The service has a TARIF of 100.50 too, followed by SUMV_USL, so the search text runs on to
  // SUM_M to hit the tariff of the case. The replacement writes the matched text back after the
  // group, which leaves TARIF and SUM_M as they were. The other coefficients stay at 1, so K_ZP
  // alone decides the outcome.
  return replace("<TARIF>100.50</TARIF><SUM_M>",
                 "<KSG_KPG><VER_KSG>2024</VER_KSG><KSG_PG>0</KSG_PG><KOEF_Z>1</KOEF_Z>"
                 "<KOEF_UP>1</KOEF_UP><BZTSZ>100.50</BZTSZ><KOEF_D>1</KOEF_D><KOEF_U>1</KOEF_U>"
                 "<K_ZP>" +
                     coefficient + "</K_ZP><SL_K>0</SL_K></KSG_KPG><TARIF>100.50</TARIF><SUM_M>");
}

// Payment per service with the intervention given, so that only the units of care are judged.
std::vector<Edit> paidPerService(const std::string& units) {
  // IDSP 28 without VID_VME gives a row of its own (004F.00.1370), hence the replacement that adds
  // the intervention. The registry has one USL, so units of "2" differ from the count and "1"
  // agrees with it.
  return {set("ZAP/Z_SL/IDSP", "28"), add(kSl + "/ED_COL", units),
          replace("<DET>0</DET><DATE_IN>", "<VID_VME>B01.047.001</VID_VME><DET>0</DET><DATE_IN>")};
}

// Expected both for the plain mismatch and for the case whose neighbour has a dental profile, the
// exception that the message itself names.
const Expected kUnitsOfCare{
    "ED_COL", 904, "003K.00.0560",
    "ED_COL должно равняться количеству элементов USL, входящих в случай (правило не "
    "применяется к стоматологическим профилям) при IDSP=28 и USL_OK=3"};

// The message speaks of sex alone, but the cases below also fix an age limit: a boy born on
// 2023-05-03 is one year old on 3 May 2024, the day the case ends, and gets the row, while one
// born on 2023-05-04 does not.
const Expected kObstetrics{
    "PRVS", 903, "003K.00.0901",
    "Значение специальности врача «Акушерство и гинекология» должно применяться только для "
    "пола пациента W=2, услуга B01.026.001"};

// Each entry gives the name, the fault, its rows and the neighbour; some go on with a file name, a
// birth date and a sex. A zero quantity has -1 as its neighbour: that breaks the rule on negative
// values but must not give the row for zero. Sums are tried one hundredth either side of 100.50.
// DATE_IN of 2024-05-03 is valid by itself, because DATE_OUT is the same day, and becomes a fault
// once DATE_OUT moves back to 2024-05-02. An entry with an empty row list states that its edits
// are accepted.
INSTANTIATE_TEST_SUITE_P(
    Services, RuleCaseTest,
    testing::Values(
        RuleCase{"ZeroServices",
                 {set(kUsl + "/KOL_USL", "0")},
                 {{"KOL_USL", 904, "003F.00.2940", "Нулевые значения KOL_USL не допускаются"}},
                 {set(kUsl + "/KOL_USL", "-1")}},
        RuleCase{"ZeroServicesWithADecimal",
                 {set(kUsl + "/KOL_USL", "0.0")},
                 {{"KOL_USL", 904, "003F.00.2940", "Нулевые значения KOL_USL не допускаются"}},
                 {set(kUsl + "/KOL_USL", "0.5")}},
        RuleCase{"NegativeServices",
                 {set(kUsl + "/KOL_USL", "-1")},
                 {{"KOL_USL", 903, "", "Отрицательное значение PR_NOV=0"}}},
        RuleCase{"ServiceTariffAboveItsSum",
                 {replace("<TARIF>100.50</TARIF><SUMV_USL>", "<TARIF>100.51</TARIF><SUMV_USL>")},
                 {{"TARIF", 904, "002K.00.0570",
                   "Значение поля должно быть не более SUMV_USL. Профиль 97, способ оплаты 29"}},
                 {replace("<TARIF>100.50</TARIF><SUMV_USL>", "<TARIF>100.49</TARIF><SUMV_USL>")}},
        RuleCase{"CaseTariffAboveItsSum",
                 {replace("<TARIF>100.50</TARIF><SUM_M>", "<TARIF>100.51</TARIF><SUM_M>")},
                 {{"TARIF", 904, "006F.00.0460", "Значение поля должно быть не больше SUM_M"}},
                 {replace("<TARIF>100.50</TARIF><SUM_M>", "<TARIF>100.49</TARIF><SUM_M>")}},
        RuleCase{"SpecialityOfHighTechCare",
                 {set("ZAP/Z_SL/VIDPOM", "31"), set(kSl + "/PRVS", "97")},
                 {{"PRVS", 904, "003K.00.0490",
                   "Несоответствие специальности виду оказываемой медицинской помощи"}},
                 {set("ZAP/Z_SL/VIDPOM", "31")}},
        RuleCase{"ServiceStartsAfterItEnds",
                 {set(kUsl + "/DATE_IN", "2024-05-03"), set(kUsl + "/DATE_OUT", "2024-05-02")},
                 {{"DATE_IN", 904, "",
                   "Пересечение с DATE_OUT=02.05.2024 (см. USL->DATE_IN, USL->DATE_OUT)"},
                  {"DATE_IN", 904, "006F.00.0550", "Значение поля не должно быть больше DATE_OUT"},
                  {"DATE_OUT", 904, "",
                   "Пересечение с DATE_IN=03.05.2024 (см. USL->DATE_IN, USL->DATE_OUT)"}},
                 {set(kUsl + "/DATE_IN", "2024-05-03")}},
        RuleCase{
            "ServiceEndsAfterItsCase",
            {set(kUsl + "/DATE_OUT", "2024-05-04")},
            {{"DATE_OUT", 904, "", "Выход за границы случая  (см. SLUCH->DATE_1, SLUCH->DATE_2)"},
             {"DATE_OUT", 904, "006F.00.0560", "Значение поля не должно быть больше DATE_2"}},
            {set(kUsl + "/DATE_OUT", "2024-05-02")}},
        RuleCase{"DoctorCodeWithADash",
                 {set(kUsl + "/MR_USL_N/CODE_MD", "1-2")},
                 {{"CODE_MD", 904, "004F.00.1511",
                   "Допустимы цифры, строчные и прописные буквы латинского алфавита"}},
                 {set(kUsl + "/MR_USL_N/CODE_MD", "Ab12")}},
        RuleCase{"DoctorCodeOfLatinLetters", {set(kUsl + "/MR_USL_N/CODE_MD", "Ab12")}, {}},
        RuleCase{"ServiceWithoutItsMedicalDevice",
                 {set(kUsl + "/CODE_USL", "A16.20.001")},
                 {{"CODE_USL", 904, "003F.00.3230",
                   "Услуга A16.20.001 требует обязательного заполнение сведений о мед. изделиях"}},
                 {set(kUsl + "/CODE_USL", "A16.20.001"), add(kUsl + "/MED_DEV", "")}},
        RuleCase{"InterventionMissingForPaymentPerService",
                 {set("ZAP/Z_SL/IDSP", "28")},
                 {{"USL", 904, "004F.00.1370",
                   "Для способа оплаты 28 требуется обязательное указание вида медицинского "
                   "вмешательства (Z_SL->IDSP, USL->VID_VME)"}},
                 {set("ZAP/Z_SL/IDSP", "28"),
                  replace("<DET>0</DET><DATE_IN>",
                          "<VID_VME>B01.047.001</VID_VME><DET>0</DET><DATE_IN>")}},
        RuleCase{"InterventionGivenForPaymentPerService",
                 {set("ZAP/Z_SL/IDSP", "28"),
                  replace("<DET>0</DET><DATE_IN>",
                          "<VID_VME>B01.047.001</VID_VME><DET>0</DET><DATE_IN>")},
                 {}},
        RuleCase{"UnitsOfCareDifferFromServices",
                 paidPerService("2"),
                 {kUnitsOfCare},
                 paidPerService("1")},
        RuleCase{"UnitsOfCareOfADentalProfile",
                 paidPerService("2"),
                 {kUnitsOfCare},
                 [] {
                   // The units still differ from the count, 2 against 1, so the row can vanish
                   // only through profile 85. With matching units the neighbour would show nothing
                   // about the dental exception.
                   auto edits = paidPerService("2");
                   edits.push_back(set(kSl + "/PROFIL", "85"));
                   return edits;
                 }()},
        RuleCase{"ObstetricsSpecialityForAMan",
                 {add(kUsl + "/PRVS", "2")},
                 {kObstetrics},
                 {add(kUsl + "/PRVS", "76")}},
        RuleCase{"ObstetricsSpecialityForABoyOfOne",
                 {add(kUsl + "/PRVS", "2")},
                 {kObstetrics},
                 {},
                 "HM090001T09_24051",
                 "2023-05-03"},
        RuleCase{"ObstetricsSpecialityForABoyUnderOne",
                 {add(kUsl + "/PRVS", "2")},
                 {},
                 {},
                 "HM090001T09_24051",
                 "2023-05-04"},
        RuleCase{"ObstetricsSpecialityForAWoman",
                 {add(kUsl + "/PRVS", "2")},
                 {},
                 {},
                 "HM090001T09_24051",
                 "1980-01-15",
                 "2"},
        RuleCase{"CoefficientBelowOne",
                 {tariffGroup("0.99")},
                 {{"K_ZP", 904, "002F.00.0465", "Некорректное заначение K_ZP"}},
                 {tariffGroup("1")}}),
    caseName);

}  // namespace
}  // namespace flk::zorn200::test
