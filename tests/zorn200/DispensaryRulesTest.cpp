/*
 * Checks age, result, refusal and coupon rules by handing RuleCaseTest small edits of two valid
 * registries, one of a dispensary examination and one of high-tech care. Each case is written as a
 * name, the fault's edits, the expected rows and the neighbour's edits. It then passes through a
 * wrapper that puts in the file name and registry of its kind, which the braced case itself does
 * not name. The dates sit on the edge of each rule, so fault and neighbour often differ by a
 * single day.
 */
#include "RuleCase.h"

// Rules of dispensary examinations and of high-tech coupons, each a planted fault in a valid
// registry of its kind beside a valid neighbour.
namespace flk::zorn200::test {
namespace {

// The DP prefix makes fileKindOfName give the dispensary kind and the T prefix of the next name
// the fkTFromMo kind, so each name is kept paired with the registry of its kind.
const std::string kDispensary = "DPM090001T09_24051";
const std::string kHighTech = "TM090001T09_24051";

RuleCase dispensary(RuleCase c) {
  c.fileName = kDispensary;
  c.registry = validDispensaryRegistry;
  return c;
}

// An examination of children who stay in hospitals, in a file of its kind.
RuleCase childExamination(RuleCase c) {
  // This call comes first because it writes its own file name, which the next line replaces. The
  // registry remains the adult one until the edits below change its kind.
  c = dispensary(std::move(c));
  c.fileName = "DSM090001T09_24051";
  // Both lists get the edits, otherwise the neighbour would stay an adult examination and prove
  // nothing about the child rule. They are appended after the case's own edits.
  // ChildExaminationOfAnAdult brings no fault edits, so these alone plant its fault on the patient
  // already in the registry.
  for (auto& edits : {&c.fault, &c.neighbour}) {
    edits->push_back(set("SCHET/DISP", "ДС1"));
    edits->push_back(set("ZAP/Z_SL/SL/DS1", "Z01.1"));
  }
  return c;
}

RuleCase highTech(RuleCase c) {
  c.fileName = kHighTech;
  c.registry = validHighTechRegistry;
  return c;
}

const std::string kSl = "ZAP/Z_SL/SL";

// Birth on 2007-01-01 gives 2024 - 2007 = 17 and this row; one day earlier, 2006-12-31, gives 18
// and no such row.
const Expected kAdultKindForChild{
    "DATE_1", 904, "006F.00.1010",
    "Возраст пациента не соответствует типу диспансеризации \"ДВ4\" (006F.00.1010)"};

// Birth in 2004 gives 20, which is outside the group, while 2003-12-31 gives 21 and 1984-01-01
// gives 40, both inside it.
const Expected kAgeGroup{"DATE_1", 904, "003K.00.0110",
                         "Возрастная группа по диспансеризации определенных групп взрослого "
                         "населения \"ДВ4\" не соответствует возрасту пациента (003K.00.0110)"};

// The unedited registries must give no rows; otherwise the rows of the cases below could not be
// put down to their edits.
INSTANTIATE_TEST_SUITE_P(Valid, RuleCaseTest,
                         testing::Values(dispensary({"DispensaryRegistry", {}, {}}),
                                         highTech({"HighTechRegistry", {}, {}})),
                         caseName);

// Ages count calendar years: the year of the case's start less the year of birth.
INSTANTIATE_TEST_SUITE_P(
    Dispensary, RuleCaseTest,
    testing::Values(
        dispensary({"AdultExaminationOfAChild",
                    {born("2007-01-01")},
                    {kAdultKindForChild},
                    {born("2006-12-31")}}),
        dispensary({"AdultExaminationAtEighteen", {born("2006-12-31")}, {}}),
        dispensary({"AdultExaminationOutsideItsAgeGroup",
                    {born("2004-06-01")},
                    {kAgeGroup},
                    {born("2003-12-31")}}),
        dispensary({"AdultExaminationInItsAgeGroup", {born("2003-12-31")}, {}}),
        dispensary({"AdultExaminationAtForty", {born("1984-01-01")}, {}}),
        childExamination({"ChildExaminationOfAnAdult",
                          {},
                          {{"DATE_1", 904, "006F.00.1021",
                            "Возраст пациента не соответствует типу диспансеризации \"ДС1\""}},
                          {born("2006-05-03")}}),
        dispensary({"SuspicionOfCancerWithHealthyResult",
                    {set("ZAP/Z_SL/RSLT_D", "1"), add(kSl + "/DS_ONK", "1")},
                    {{"DS_ONK", 904, "006F.00.0350",
                      "При подозрении на ЗНО недопустим результат диспансеризации \"1\""}},
                    {add(kSl + "/DS_ONK", "1")}}),
        dispensary(
            {"AccompanyingObservationOutOfList",
             {replace("<PR_D_N>3</PR_D_N>",
                      "<PR_D_N>3</PR_D_N><DS2_N><DS2>I10</DS2><PR_DS2_N>0</PR_DS2_N></DS2_N>")},
             {{"PR_DS2_N", 904, "002F.00.0340",
               "Некорректное значение диспансерного наблюдения сопутствующего диагноза"}},
             {replace("<PR_D_N>3</PR_D_N>",
                      "<PR_D_N>3</PR_D_N><DS2_N><DS2>I10</DS2><PR_DS2_N>2</PR_DS2_N></DS2_N>")}}),
        dispensary({"RefusedExaminationWithServices",
                    {set("ZAP/Z_SL/P_OTK", "1")},
                    {{"Z_SL", 904, "",
                      "Случай содержит признак отказа от диспансеризации, но также содержит "
                      "услуги"}},
                    {set("ZAP/Z_SL/P_OTK", "1"), set(kSl + "/USL/P_OTK", "1")}})),
    caseName);

const std::string kTalD = "ZAP/Z_SL/SL/TAL_D";
const std::string kTalP = "ZAP/Z_SL/SL/TAL_P";

// Moving TAL_D past an unchanged TAL_P brings this row along with the one under test, so a case
// that wants to avoid it sets both dates.
const Expected kPlannedBeforeCoupon{"TAL_P", 904, "002K.00.0720",
                                    "Значение поля не должно быть меньше TAL_D"};

// The limit day itself is allowed. The patient is born on 1980-01-15, so a TAL_D of the 14th fails
// and the 15th passes; the case ends on 2024-05-18, so the 19th fails and the 18th passes. With
// FOR_POM 2 the neighbours keep a TAL_D later than DATE_1 without its row. In the mask a 9 stands
// for a digit: 09.2024.0001.001 has four digits in its third group where five are needed.
INSTANTIATE_TEST_SUITE_P(
    Coupons, RuleCaseTest,
    testing::Values(
        highTech({"CouponBeforeBirth",
                  {set(kTalD, "1980-01-14")},
                  {{"TAL_D", 904, "002K.00.0700", "Значение поля не должно быть меньше DR"}},
                  {set(kTalD, "1980-01-15")}}),
        highTech({"CouponAfterThePlannedStart",
                  {set(kTalD, "2024-05-11")},
                  {{"TAL_D", 904, "002K.00.0710", "Значение поля не должно быть больше DATE_1"},
                   kPlannedBeforeCoupon},
                  {set(kTalD, "2024-05-11"), set(kTalP, "2024-05-11"),
                   set("ZAP/Z_SL/FOR_POM", "2")}}),
        highTech({"CouponAfterTheCase",
                  {set(kTalD, "2024-05-19"), set(kTalP, "2024-05-19")},
                  {{"TAL_D", 904, "",
                    "Дата выдачи талона ВМП(TAL_D):19.05.2024 не может быть позднее даты оказания "
                    "ВМП(DATE_2):18.05.2024"},
                   {"TAL_D", 904, "002K.00.0710", "Значение поля не должно быть больше DATE_1"}},
                  {set(kTalD, "2024-05-18"), set(kTalP, "2024-05-18"),
                   set("ZAP/Z_SL/FOR_POM", "2")}}),
        highTech({"PlannedStartBeforeBirth",
                  {set(kTalP, "1980-01-14")},
                  {kPlannedBeforeCoupon,
                   {"TAL_P", 904, "002K.00.0730", "Значение поля не должно быть меньше DR"}},
                  {set(kTalP, "2024-04-19")}}),
        highTech({"CouponNumberMask",
                  {set("ZAP/Z_SL/SL/TAL_NUM", "09.2024.0001.001")},
                  {{"TAL_NUM", 904, "004F.00.0731",
                    "Формат номера талона ВМП не соответствует маске 99.9999.99999.999"}},
                  {set("ZAP/Z_SL/SL/TAL_NUM", "99.9999.99999.999")}})),
    caseName);

}  // namespace
}  // namespace flk::zorn200::test
