/*
 * Tests the rules on services and their tariffs, dates, doctor codes and interventions by small
 * text edits of the valid registry. Each case goes through runCase of the base fixture, which
 * applies the edits, checks the result and compares the whole journal with the case's rows. An
 * additional row from any other rule therefore fails a case too.
 */
#include "RuleCase.h"

namespace flk::zorn200::test {
namespace {

class ServiceRulesTest : public RuleCaseTest {};

// Edits are applied in order, each to the first occurrence of its text, and a text that is not
// found stops the case. A search text must therefore reach far enough to pick its place: the two
// tariff cases add the following <SUMV_USL> or <SUM_M> to tell the service's TARIF from the
// case's.
TEST_P(ServiceRulesTest, ReportsTheService) {
  runCase();
}

// A row given without code and identifier expects 904 and an empty identifier, as the first
// DATE_IN row does. Cases with an empty row list are valid neighbours:
// InterventionGivenForPaymentPerService keeps the change of IDSP from 29 to 28 and adds VID_VME,
// so the row of the case before it must vanish.
INSTANTIATE_TEST_SUITE_P(
    TFlkZorn200, ServiceRulesTest,
    testing::Values(
        RuleCase{"ZeroServices",
                 {{"<KOL_USL>1</KOL_USL>", "<KOL_USL>0</KOL_USL>"}},
                 {{"KOL_USL", "Нулевые значения KOL_USL не допускаются", 904, "003F.00.2940"}}},
        RuleCase{"NegativeServices",
                 {{"<KOL_USL>1</KOL_USL>", "<KOL_USL>-1</KOL_USL>"}},
                 {{"KOL_USL", "Отрицательное значение PR_NOV=0", 903, ""}}},
        RuleCase{
            "ServiceTariffAboveItsSum",
            {{"<TARIF>100.50</TARIF><SUMV_USL>", "<TARIF>100.51</TARIF><SUMV_USL>"}},
            {{"TARIF", "Значение поля должно быть не более SUMV_USL. Профиль 97, способ оплаты 29",
              904, "002K.00.0570"}}},
        RuleCase{"CaseTariffAboveItsSum",
                 {{"<TARIF>100.50</TARIF><SUM_M>", "<TARIF>100.51</TARIF><SUM_M>"}},
                 {{"TARIF", "Значение поля должно быть не больше SUM_M", 904, "006F.00.0460"}}},
        RuleCase{"SpecialityOfHighTechCare",
                 {{"<VIDPOM>13</VIDPOM>", "<VIDPOM>31</VIDPOM>"},
                  {"<DS1>J06.9</DS1><C_ZAB>1</C_ZAB><PRVS>76</PRVS>",
                   "<DS1>J06.9</DS1><C_ZAB>1</C_ZAB><PRVS>97</PRVS>"}},
                 {{"PRVS", "Несоответствие специальности виду оказываемой медицинской помощи", 904,
                   "003K.00.0490"}}},
        RuleCase{
            "ServiceStartsAfterItEnds",
            {{"<DATE_IN>2024-05-02</DATE_IN>", "<DATE_IN>2024-05-03</DATE_IN>"},
             {"<DATE_OUT>2024-05-03</DATE_OUT>", "<DATE_OUT>2024-05-02</DATE_OUT>"}},
            {{"DATE_IN", "Пересечение с DATE_OUT=02.05.2024 (см. USL->DATE_IN, USL->DATE_OUT)"},
             {"DATE_IN", "Значение поля не должно быть больше DATE_OUT", 904, "006F.00.0550"},
             {"DATE_OUT", "Пересечение с DATE_IN=03.05.2024 (см. USL->DATE_IN, USL->DATE_OUT)"}}},
        RuleCase{"ServiceEndsAfterItsCase",
                 {{"<DATE_OUT>2024-05-03</DATE_OUT>", "<DATE_OUT>2024-05-04</DATE_OUT>"}},
                 {{"DATE_OUT", "Выход за границы случая  (см. SLUCH->DATE_1, SLUCH->DATE_2)"},
                  {"DATE_OUT", "Значение поля не должно быть больше DATE_2", 904, "006F.00.0560"}}},
        RuleCase{"DoctorCodeWithADash",
                 {{"<CODE_MD>1</CODE_MD>", "<CODE_MD>1-2</CODE_MD>"}},
                 {{"CODE_MD", "Допустимы цифры, строчные и прописные буквы латинского алфавита",
                   904, "004F.00.1511"}}},
        RuleCase{
            "DoctorCodeOfLatinLetters", {{"<CODE_MD>1</CODE_MD>", "<CODE_MD>Ab12</CODE_MD>"}}, {}},
        RuleCase{"ServiceWithoutItsMedicalDevice",
                 {{"<CODE_USL>B01.026.001</CODE_USL>", "<CODE_USL>A16.20.001</CODE_USL>"}},
                 {{"CODE_USL",
                   "Услуга A16.20.001 требует обязательного заполнение сведений о мед. изделиях",
                   904, "003F.00.3230"}}},
        RuleCase{"InterventionMissingForPaymentPerService",
                 {{"<IDSP>29</IDSP>", "<IDSP>28</IDSP>"}},
                 {{"USL",
                   "Для способа оплаты 28 требуется обязательное указание вида медицинского "
                   "вмешательства (Z_SL->IDSP, USL->VID_VME)",
                   904, "004F.00.1370"}}},
        RuleCase{"InterventionGivenForPaymentPerService",
                 {{"<IDSP>29</IDSP>", "<IDSP>28</IDSP>"},
                  {"<DET>0</DET><DATE_IN>", "<VID_VME>B01.047.001</VID_VME><DET>0</DET><DATE_IN>"}},
                 {}}),
    caseName);

}  // namespace
}  // namespace flk::zorn200::test
