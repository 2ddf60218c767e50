/*
 * Feeds RuleCaseTest a table of single rule violations in the account, patient, case and service
 * elements of a medical-care registry. Each entry gives a name, the edits that break a rule, the
 * rows expected from the check and the edits of a neighbour that keeps to the rule. The entries
 * pass through amongOtherRows as one list before they become test parameters. Fault and neighbour
 * usually share the edits that bring a rule into play and differ in the value it judges, so a
 * neighbour that stays silent shows where the rule stops.
 */
#include "RuleCase.h"

// Element rules of the current format, each a planted fault in the valid registry of May 2024
// with the rows it gives, beside a valid neighbour that gives none of them.
namespace flk::zorn200::test {
namespace {

// Shared by the expected rows of this table, between the element's name and the rule number, so
// that a change of the code is made in one place.
constexpr int kLogic = 904;

// Path of the case, to which the edits append a child's name. Elements one level up, such as
// USL_OK, RSLT, SUMV and FOR_POM, belong to Z_SL and are spelled out in full; reached through this
// path they would name different elements. ZeroCosts needs both levels, since SUM_M of the case
// and SUMV of the finished case are judged apart: the faults 0 and 0.00 both count as zero, and
// 0.01 in each is enough to pass.
const std::string kSl = "ZAP/Z_SL/SL";
// Path of the service line, which has a PROFIL of its own beside the one of the case.
// AmbulanceProfiles shows why that matters: with USL_OK 4 the case gives a row for profile 85 and
// the service gives another for the profile it already had, so the neighbour must set 84 in both
// places. TwoBilledServicesOfOneVisit copies the whole line; the copy alone breaks the rule, and
// setting a price of 0 takes the row away, because only services with a price count as billed.
const std::string kUsl = "ZAP/Z_SL/SL/USL";

// Some neighbours carry a second fact about their rule. A blank before 12345 in SMO still matches
// the payer 12345. D70 asks for ONK_SL beside C50.9 but not beside C81.0. LPU_1 0900011 has seven
// characters and fails, 09000101 has eight and passes. REAB=1 alone gives three rows; setting
// profile 158 and USL_OK 2 removes all three, the two on ten days included, though no date is
// touched. FileNameDiffersTwice lists the same row twice because the check reports it twice, so
// the repetition has to stay.
INSTANTIATE_TEST_SUITE_P(
    CurrentFormat, RuleCaseTest,
    testing::ValuesIn(amongOtherRows(
        {RuleCase{"PatientMissingFromPersonalFile",
                  {set("ZAP/PACIENT/ID_PAC", "2")},
                  {{"ID_PAC", kLogic, "",
                    "Идентификатор пациента 2 не найден в файле персональных данных. (см. "
                    "PACIENT->ID_PAC, PERS->ID_PAC)"}},
                  {}},
         RuleCase{"InsurerDiffersFromPayer",
                  {add("SCHET/PLAT", "12345"), set("ZAP/PACIENT/SMO", "09001")},
                  {{"SMO", kLogic, "",
                    "Код СМО у пациента 09001 не совпадает с кодом плательщика 12345 (см. "
                    "SCHET->PLAT,PACIENT->SMO)"}},
                  {add("SCHET/PLAT", "12345"), set("ZAP/PACIENT/SMO", " 12345")}},
         RuleCase{"FileNameDiffersTwice",
                  {set("ZGLV/FILENAME", "HM090001T09_24052")},
                  {{"FILENAME", kLogic, "",
                    "Содержимое поля FILENAME: HM090001T09_24052 не соответствует имени файла: "
                    "HM090001T09_24051"},
                   {"FILENAME", kLogic, "",
                    "Содержимое поля FILENAME: HM090001T09_24052 не соответствует имени файла: "
                    "HM090001T09_24051"}},
                  {}},
         RuleCase{"ResultAgainstConditions",
                  {set("ZAP/Z_SL/USL_OK", "1"), set("ZAP/Z_SL/RSLT", "201")},
                  {{"RSLT", kLogic, "",
                    "Условия оказания МП 1 не соответствуют результату обращения 201 (см. "
                    "SLUCH->USL_OK, SLUCH->RSLT)"}},
                  {set("ZAP/Z_SL/USL_OK", "1"), set("ZAP/Z_SL/RSLT", "101")}},
         RuleCase{"NewbornSignFormat",
                  {set("ZAP/PACIENT/NOVOR", "3")},
                  {{"NOVOR", kLogic, "", "Ошибка формата поля NOVOR (см. PACIENT->NOVOR)"}},
                  {set("ZAP/PACIENT/NOVOR", "120052401")}},
         RuleCase{"AmbulanceProfiles",
                  {set("ZAP/Z_SL/USL_OK", "4"), set(kSl + "/PROFIL", "85")},
                  {{"PROFIL", kLogic, "",
                    "Для случаев СМП допускается только 84 профиль МП (SLUCH->PROFIL, "
                    "SLUCH->USL_OK)"},
                   {"PROFIL", kLogic, "",
                    "Для услуг СМП допускается только 84 профиль МП (SL->USL->PROFIL, "
                    "SL->USL_OK)"}},
                  {set("ZAP/Z_SL/USL_OK", "4"), set(kSl + "/PROFIL", "84"),
                   set(kUsl + "/PROFIL", "84")}},
         RuleCase{"ChildrensProfileForAdults",
                  {set(kSl + "/PROFIL", "55")},
                  {{"DET", kLogic, "",
                    "Указанный профиль 55 относится к детским. Указан признак взрослого профиля. "
                    "DET=0 (SL->DET, SL->PROFIL)"}},
                  {set(kSl + "/PROFIL", "56")}},
         RuleCase{"TariffGroupRequiredInHospital",
                  {set("ZAP/Z_SL/USL_OK", "1")},
                  {{"PROFIL", kLogic, "",
                    "Для профиля МП  не 56 (нефрология), и условии оказания МП 1 или 2, поле "
                    "КСГ/КПГ обязательно для заполения."}},
                  {set("ZAP/Z_SL/USL_OK", "1"), set(kSl + "/PROFIL", "56")}},
         RuleCase{"CancerWithAccompanyingNeutropenia",
                  {set(kSl + "/DS1", "D70"), add(kSl + "/DS2", "C50.9")},
                  {{"DS1", kLogic, "",
                    "При основном диагнозе D70 и сопутствующим диагнозе C50.9, поле сведения о "
                    "случае лечения онкологического заболевания (ONK_SL) обязательно для "
                    "заполнения. Условия оказания 3. Цель посещения 1.2"}},
                  {set(kSl + "/DS1", "D70"), add(kSl + "/DS2", "C81.0")}},
         RuleCase{"DispensaryObservationRequired",
                  {set(kSl + "/P_CEL", "1.3")},
                  {{"P_CEL", kLogic, "",
                    "Сведения о диспансерном наблюдении обязательно должны указываться если цель "
                    "посещения (P_CEL) = 1.3"}},
                  {set(kSl + "/P_CEL", "1.3"), add(kSl + "/DN", "1")}},
         RuleCase{"ZeroCosts",
                  {set(kSl + "/SUM_M", "0"), set("ZAP/Z_SL/SUMV", "0.00")},
                  {{"SUM_M", kLogic, "", "Не допускается нулевая стоимость случая (SL->SUM_M)"},
                   {"SUMV", kLogic, "",
                    "Не допускается нулевая стоимость законченного случая (Z_SL->SUMV)"}},
                  {set(kSl + "/SUM_M", "0.01"), set("ZAP/Z_SL/SUMV", "0.01")}},
         RuleCase{"TwoBilledServicesOfOneVisit",
                  {copy(kUsl)},
                  {{"IDSP", kLogic, "",
                    "В случае указано более одной тарифицируемой услуги, что недопустимо для "
                    "способа оплаты \"За посещение в поликлинике\" "
                    "(Z_SL->IDSP,Z_SL->SL->USL->SUMV_USL)"}},
                  {copy(kUsl), set(kUsl + "/SUMV_USL", "0")}},
         RuleCase{"BedProfileAgainstCareProfile",
                  {add(kSl + "/PROFIL_K", "6")},
                  {{"PROFIL_K", kLogic, "",
                    "Профиль койки \"6\" не соответствует профилю мед. помощи \"97\" (SL->PROFIL, "
                    "SL->PROFIL_K)"}},
                  {add(kSl + "/PROFIL_K", "6"), set(kSl + "/PROFIL", "184")}},
         RuleCase{"UnknownBedProfile",
                  {add(kSl + "/PROFIL_K", "7")},
                  {{"PROFIL_K", kLogic, "",
                    "Профиль койки \"7\" недопустим.(SL->PROFIL, SL->PROFIL_K)"}},
                  {add(kSl + "/PROFIL_K", "71")}},
         RuleCase{"DepartmentCodeLength",
                  {add(kSl + "/LPU_1", "0900011")},
                  {{"LPU_1", kLogic, "003F.09.0080",
                    "Некорректно указан код подразделения. Длина должна быть равна 8 символам"}},
                  {add(kSl + "/LPU_1", "09000101")}},
         RuleCase{
             "RehabilitationSignNeedsItsProfile",
             {add(kSl + "/REAB", "1")},
             {{"REAB", kLogic, "003F.09.0060",
               "При реабилитации (REAB=1) профиль должен быть \"медицинской реабилитации\" "
               "(PROFIL=158)"},
              {"REAB", kLogic, "003F.09.0160",
               "При медицинской реабилитации срок лечения не может быть меньше 10 дней"},
              {"USL", kLogic, "003F.09.0170",
               "При медицинской реабилитации срок услуги не может быть меньше 10 дней"}},
             {add(kSl + "/REAB", "1"), set(kSl + "/PROFIL", "158"), set("ZAP/Z_SL/USL_OK", "2")}},
         RuleCase{
             "RehabilitationProfileNeedsItsSign",
             {set(kSl + "/PROFIL", "158")},
             {{"PROFIL", kLogic, "003F.09.0060",
               "При профиле \"медицинской реабилитации\" (PROFIL=158) должен быть указан "
               "признак реабилитации (REAB=1)"}},
             {set(kSl + "/PROFIL", "158"), add(kSl + "/REAB", "1"), set("ZAP/Z_SL/USL_OK", "2")}},
         RuleCase{"RehabilitationServiceNeedsTheSign",
                  {set(kUsl + "/CODE_USL", "A0115802")},
                  {{"CODE_USL", kLogic, "003F.09.0040",
                    "Для услуги \"A0115802\" признак реабилитации (REAB=1) должен быть указан в "
                    "обязательном порядке"}},
                  {set(kUsl + "/CODE_USL", "A0115803")}},
         RuleCase{"DispensaryServiceOutsideDispensaryRegistry",
                  {set(kUsl + "/CODE_USL", "ДВ01")},
                  {{"CODE_USL", kLogic, "003F.09.0070",
                    "Услуга допустима только в реестрах диспансеризации"}},
                  {set(kUsl + "/CODE_USL", "B01.026.001")}},
         RuleCase{"DoctorMissingFromStaffFile",
                  {add(kUsl + "/CODE_MD", "77")},
                  {{"CODE_MD", kLogic, "", "Идентификатор врача \"77\" не найден в V-файле"}},
                  {add(kUsl + "/CODE_MD", "1")}},
         RuleCase{"EmergencyDiagnosisOfPlannedHospitalCare",
                  {set("ZAP/Z_SL/USL_OK", "1"), set(kSl + "/DS1", "S06.0")},
                  {{"DS1", kLogic, "003F.09.0020",
                    "Диагноз применяется только для экстренной формы помощи"}},
                  {set("ZAP/Z_SL/USL_OK", "1"), set("ZAP/Z_SL/FOR_POM", "1"),
                   set(kSl + "/DS1", "S06.0")}},
         RuleCase{"HealthyChildDiagnosisForAdult",
                  {set(kSl + "/DS1", "Z00.2")},
                  {{"DS1", kLogic, "003F.09.0130",
                    "Диагноз Z00.2 допустим только при профилактических осмотрах и "
                    "диспансеризации здорового ребенка от 1 года до 14 лет включительно"}},
                  {set(kSl + "/DS1", "Z00.8")}},
         RuleCase{"HealthyAdultDiagnosisOutsideExamination",
                  {set(kSl + "/DS1", "Z00.0")},
                  {{"DS1", kLogic, "003F.09.0110",
                    "Диагноз Z00.0 допустим только при проведении диспансеризации и "
                    "профилактических медицинских осмотрах взрослого населения"}},
                  {set(kSl + "/DS1", "Z01.0")}}})),
    caseName);

}  // namespace
}  // namespace flk::zorn200::test
