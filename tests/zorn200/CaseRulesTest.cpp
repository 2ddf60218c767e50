/*
 * Runs RuleCaseTest over a table of small edits to the valid registry and states the journal rows
 * that each broken rule must leave. An entry carries a name, the edits that break the rule, the
 * expected rows (element, code, rule code, message) and the edits of the neighbour. Edits address
 * elements by path, so entries are built from the two path constants and hospital(). The base
 * registry is an outpatient case of 2 to 3 May 2024, and entries on hospital rules turn it into a
 * hospital case first. Some conditions are reported twice in different words, and such entries
 * list two rows.
 */
#include "RuleCase.h"

// Rules of case dates, results, outcomes, forms and conditions of care, bed days, coupons,
// referrals and the consistency of elements, each a planted fault in the valid registry of May
// 2024 beside a valid neighbour.
namespace flk::zorn200::test {
namespace {

// Code expected for a readable value that breaks a rule. It is the second field of an expected row
// and the same kind of number that RecordingJournal stores in Row::code. A DET of 1 for a patient
// born in 1980 comes under it, and so does a required element that is absent, such as P_CEL at
// USL_OK 3.
constexpr int kLogic = 904;
// Code expected for a value that cannot be read. Here it serves the referral date 2024-13-01,
// since there is no month 13; a date that reads well but falls after the case start, 2024-05-03,
// comes under kLogic instead. DiagnosisRulesTest expects 903 for readable values too, so the
// number alone does not mean a format error.
constexpr int kFormat = 903;

// Paths start below the root ZL_LIST. USL_OK, RSLT, KD_Z and the two DATE_Z dates hang at this
// level. PR_NOV is a child of ZAP itself, so the entry on the account period spells out its path
// instead of using this constant.
const std::string kZsl = "ZAP/Z_SL";
// Stay inside the completed case, with DATE_1, DATE_2, DS1 and P_CEL. The valid registry has one
// SL, so the path names a single element until an entry uses copy(kSl). A USL below it has a DET
// of its own, so the full path matters when that element is edited.
const std::string kSl = "ZAP/Z_SL/SL";

// Gives the edits that make the outpatient case a hospital one, followed by those of the caller.
// Without arguments the result still breaks rules: VIDPOM remains 13 and KD_Z is absent, which is
// just what HospitalKindOfCare and BedDaysMissingInHospital expect to see reported. An entry that
// must not bring these rows has to set VIDPOM to 31 and add KD_Z 1 itself.
std::vector<Edit> hospital(std::vector<Edit> more = {}) {
  // USL_OK, RSLT and ISHOD change together because the rules tie result and outcome to the
  // conditions of care. The valid registry has 3, 301 and 304; with USL_OK alone moved to 1, the
  // result 301 would be refused, as ResultOutsideConditions shows. KSG_KPG goes in with empty
  // text. It uses add because the valid registry has no such element, while set is for elements
  // that are already there; the entries below keep to the same split.
  std::vector<Edit> edits = {set(kZsl + "/USL_OK", "1"), set(kZsl + "/RSLT", "101"),
                             set(kZsl + "/ISHOD", "101"), add(kSl + "/KSG_KPG", "")};
  // The caller's edits go last so that they override the defaults. With RSLT 105 passed in, the
  // list sets RSLT to 101 and then to 105, and the messages in ResultAndOutcomeBothWays quote 105.
  // Put in front, they would be overwritten by 101 and the entry would test the wrong pair.
  edits.insert(edits.end(), more.begin(), more.end());
  return edits;
}

// Many neighbours sit right on the limit of their rule. The stay of 2 to 3 May gives a hospital
// one bed day, so KD_Z 2 is refused and 1 accepted; USL_OK 2 counts both days, so 3 is refused and
// 2 accepted. A referral may bear the start date, 2024-05-02, but not the next day, and a history
// number may have 50 characters but not 51. amongOtherRows is needed because some edits break
// further rules: hospital() alone brings both the VIDPOM row and the bed days row, expected by
// different entries. Empty braces as neighbour leave the registry unchanged.
INSTANTIATE_TEST_SUITE_P(
    CaseDates, RuleCaseTest,
    testing::ValuesIn(amongOtherRows(
        {RuleCase{"ResultAndOutcomeBothWays",
                  hospital({set(kZsl + "/RSLT", "105"), set(kZsl + "/ISHOD", "103")}),
                  {{"RSLT", kLogic, "003K.00.0330",
                    "При результате \"105\" исход заболевания \"103\" недопустим (003K.00.0330)"},
                   {"ISHOD", kLogic, "006F.00.1240",
                    "Для результата обращения \"105\" исход заболевания \"103\" недопустим "
                    "(006F.00.1240)"}},
                  hospital({set(kZsl + "/RSLT", "105"), set(kZsl + "/ISHOD", "104")})},
         RuleCase{"ResultOutsideConditions",
                  hospital({set(kZsl + "/RSLT", "301")}),
                  {{"RSLT", kLogic, "003K.00.0450",
                    "При условиях оказания \"1\" результат обращения \"301\" недопустим "
                    "(003K.00.0450)"}},
                  hospital({set(kZsl + "/RSLT", "199")})},
         RuleCase{"OutcomeAfterDeath",
                  hospital({set(kZsl + "/RSLT", "102")}),
                  {{"ISHOD", kLogic, "006F.00.1130",
                    "Для результата обращения \"102\" исход заболевания \"101\" недопустим "
                    "(006F.00.1130)"}},
                  hospital({set(kZsl + "/RSLT", "102"), set(kZsl + "/ISHOD", "102")})},
         RuleCase{"FormOfCareAgainstConditions",
                  {set(kZsl + "/FOR_POM", "1")},
                  {{"FOR_POM", kLogic, "006F.00.1290",
                    "Форма помощи \"1\" не соответствует условиям оказания \"3\""}},
                  {set(kZsl + "/FOR_POM", "2"), set(kSl + "/P_CEL", "1.1")}},
         RuleCase{"BedDaysLongerThanTheStay",
                  hospital({add(kZsl + "/KD_Z", "2")}),
                  {{"KD_Z", kLogic, "003K.00.0440",
                    "Значение KD_Z не должно превышать длительность лечения в календарных днях "
                    "(определяется на основании дат DATE_Z_1 и DATE_Z_2)."}},
                  hospital({add(kZsl + "/KD_Z", "1")})},
         RuleCase{"DayCareCountsBothEnds",
                  {set(kZsl + "/USL_OK", "2"), add(kZsl + "/KD_Z", "3")},
                  {{"KD_Z", kLogic, "003K.00.0440",
                    "Значение KD_Z не должно превышать длительность лечения в календарных днях "
                    "(определяется на основании дат DATE_Z_1 и DATE_Z_2)."}},
                  {set(kZsl + "/USL_OK", "2"), add(kZsl + "/KD_Z", "2")}},
         RuleCase{"ZeroBedDays",
                  hospital({add(kZsl + "/KD_Z", "0")}),
                  {{"KD_Z", kLogic, "003K.00.0440", "Значение KD_Z не должно быть равно 0"}},
                  {add(kZsl + "/KD_Z", "0")}},
         RuleCase{"ChildSignForAdult",
                  {set(kSl + "/DET", "1")},
                  {{"DET", kLogic, "006F.00.0397",
                    "Возраст должен быть меньше 18 лет на дату начала случая"}},
                  {set(kSl + "/DET", "0")}},
         RuleCase{"HospitalKindOfCare",
                  hospital(),
                  {{"VIDPOM", kLogic, "006F.00.1230",
                    "Недопустимый вид помощи \"13\" для стационарных условий оказания помощи"}},
                  hospital({set(kZsl + "/VIDPOM", "31")})},
         RuleCase{"TransferSignOutsideTariffGroups",
                  {add(kZsl + "/VB_P", "1")},
                  {{"VB_P", kLogic, "003F.00.0510",
                    "Признак внутрибольничного перевода (VB_P) должен отсутсвувать при способе "
                    "оплаты не \"За КСГ\"(IDSP<>33)"},
                   {"VB_P", kLogic, "003F.00.0510",
                    "Признак внутрибольничного перевода (VB_P) должен отсутсвувать при признаке "
                    "перевода не 4 (P_PER<>4) (P_PER)"}},
                  {}},
         RuleCase{"CaseStartBeforeBirth",
                  {set(kZsl + "/DATE_Z_1", "1979-12-31")},
                  {{"DATE_Z_1", kLogic, "006F.00.0680", "Значение поля должно быть меньше DR"}},
                  {set(kZsl + "/DATE_Z_1", "1980-01-15")}},
         RuleCase{"SpanOfTheCaseDates",
                  {set(kZsl + "/DATE_Z_2", "2024-05-04")},
                  {{"Z_SL", kLogic, "001F.07.0065",
                    "Максимальная дата окончания случая \"03.05.2024\" не соответствует дате "
                    "окончания законченного случая \"04.05.2024\""}},
                  {copy(kSl), set(kSl + "/DATE_1", "2024-05-03")}},
         RuleCase{"BedDaysMissingInHospital",
                  hospital(),
                  {{"Z_SL", kLogic, "",
                    "Не заполнены койко-дни/пациенто-дни. Условия оказания 1 (Z_SL->USL_OK, "
                    "SL->KD_Z)"}},
                  hospital({add(kZsl + "/KD_Z", "1")})},
         RuleCase{"BedDaysOutsideStays",
                  {add(kZsl + "/KD_Z", "1")},
                  {{"Z_SL", kLogic, "",
                    "Для условий оказания 3 койко-дни/пациенто-дни заполнению не "
                    "подлежат(Z_SL->USL_OK, SL->KD_Z)"}},
                  {}},
         RuleCase{"TransferSignRequired",
                  {set(kZsl + "/IDSP", "33"), add(kSl + "/P_PER", "4")},
                  {{"Z_SL", kLogic, "003F.00.0500",
                    "Для способа оплаты \"33\" и признака перевода \"4\" требуется заполнение "
                    "признака внутрибольничного перевода(Z_SL->VB_P, Z_SL->IDSP, SL->P_PER)"}},
                  {set(kZsl + "/IDSP", "33"), add(kSl + "/P_PER", "4"), add(kZsl + "/VB_P", "1")}},
         RuleCase{"VisitPurposeRequired",
                  {drop(kSl + "/P_CEL")},
                  {{"SL", kLogic, "003F.00.0660",
                    "Требуется заполнение цели посещения (P_CEL) при АПП (USL_OK=3)"}},
                  {drop(kSl + "/P_CEL"), set(kZsl + "/USL_OK", "2"), set(kZsl + "/RSLT", "201"),
                   set(kZsl + "/ISHOD", "201"), add(kZsl + "/NPR_MO", "090001"),
                   add(kZsl + "/NPR_DATE", "2024-05-01")}},
         RuleCase{"ReferralRequiredInDayCare",
                  {set(kZsl + "/USL_OK", "2")},
                  {{"FOR_POM", kLogic, "",
                    "Для формы помощи 3 и условий оказания 2 код направившей МО требуется в "
                    "обязательном порядке"}},
                  {set(kZsl + "/USL_OK", "2"), add(kZsl + "/NPR_MO", "090001"),
                   add(kZsl + "/NPR_DATE", "2024-05-01")}},
         RuleCase{"ReferralOrganisationWithoutDate",
                  {add(kZsl + "/NPR_MO", "090001")},
                  {{"NPR_MO", kLogic, "",
                    "При указании направившей МО дата направления указывается в обязательном "
                    "порядке (Z_SL->NPR_MO,Z_SL->NPR_DATE)"},
                   {"NPR_MO", kLogic, "",
                    "При указании кода направившей МО требуется указывать дату "
                    "направления(Z_SL->NPR_DATE, Z_SL->NPR_MO)"}},
                  {add(kZsl + "/NPR_MO", "090001"), add(kZsl + "/NPR_DATE", "2024-05-02")}},
         RuleCase{"ReferralAfterTheStart",
                  {add(kZsl + "/NPR_MO", "090001"), add(kZsl + "/NPR_DATE", "2024-05-03")},
                  {{"NPR_DATE", kLogic, "",
                    "Дата направления не может быть больше даты начала случая(Z_SL->NPR_DATE, "
                    "Z_SL->DATE_Z_1)"}},
                  {add(kZsl + "/NPR_MO", "090001"), add(kZsl + "/NPR_DATE", "2024-05-02")}},
         RuleCase{"ReferralDateUnreadable",
                  {add(kZsl + "/NPR_MO", "090001"), add(kZsl + "/NPR_DATE", "2024-13-01")},
                  {{"NPR_DATE", kFormat, "", "Ошибка в формате данных"}},
                  {add(kZsl + "/NPR_MO", "090001"), add(kZsl + "/NPR_DATE", "2024-04-30")}},
         RuleCase{"OutcomeAgainstConditions",
                  {set(kZsl + "/ISHOD", "201")},
                  {{"ISHOD", kLogic, "",
                    "Условия оказания МП 3 не соответствуют исходу лечения 201 (см. Z_SL->USL_OK, "
                    "Z_SL->ISHOD)"}},
                  {set(kZsl + "/ISHOD", "306")}},
         RuleCase{"StayBeginsBeforeTheCase",
                  {set(kSl + "/DATE_1", "2024-05-01")},
                  {{"DATE_1", kLogic, "",
                    "Дата начала случая не может быть меньше даты начала законченного "
                    "случая(Z_SL->DATE_Z_1, SL->DATE_1)"},
                   {"DATE_1", kLogic, "",
                    "Дата начала случая 01.05.2024 меньше даты начала законченного случая "
                    "02.05.2024 (Z_SL->SL->DATE_1,Z_SL->DATE_Z_1)"}},
                  {}},
         RuleCase{"StayEndsAfterTheCase",
                  {set(kSl + "/DATE_2", "2024-05-04")},
                  {{"DATE_2", kLogic, "",
                    "Дата окончания случая не может быть больше даты окончания законченного "
                    "случая(Z_SL->DATE_Z_2, SL->DATE_2)"},
                   {"DATE_2", kLogic, "",
                    "Дата окончания случая 04.05.2024 больше даты окончания законченного случая "
                    "03.05.2024 (Z_SL->SL->DATE_1,Z_SL->DATE_Z_1)"}},
                  {}},
         RuleCase{"MainDiagnosisRepeated",
                  {add(kSl + "/DS2", "J06.9")},
                  {{"DS1", kLogic, "",
                    "Основной диагноз не может совпадать с диагнозом сопутствующим или диагнозом "
                    "осложнения(SL->DS1, SL->DS2, SL->DS3)"}},
                  {add(kSl + "/DS2", "I10")}},
         RuleCase{"HistoryNumberCharacters",
                  {set(kSl + "/NHISTORY", "12,3")},
                  {{"NHISTORY", kLogic, "004F.00.0750",
                    "Допустимы цифры, буквы русского и латинского алфавита, пробел, точка, "
                    "горизонтальные разделители, вертикальные и наклонные разделители"}},
                  {set(kSl + "/NHISTORY", "Ист-12/3|a_b 4.5\\6")}},
         RuleCase{"HistoryNumberLength",
                  {set(kSl + "/NHISTORY", std::string(51, '7'))},
                  {{"NHISTORY", kLogic, "004F.00.0750",
                    "Допустимы цифры, буквы русского и латинского алфавита, пробел, точка, "
                    "горизонтальные разделители, вертикальные и наклонные разделители"}},
                  {set(kSl + "/NHISTORY", std::string(50, '7'))}},
         RuleCase{"CaseBeforeTheAccountPeriod",
                  {set(kZsl + "/DATE_Z_1", "2024-04-29"), set(kZsl + "/DATE_Z_2", "2024-04-30"),
                   set(kSl + "/DATE_1", "2024-04-29"), set(kSl + "/DATE_2", "2024-04-30")},
                  {{"DATE_Z_2", kLogic, "006F.62.0010",
                    "Год и месяц оказания медицинской помощи должен соответствовать году и месяцу "
                    "отчетного периода счета для новых записей (PV_NOV=1)"}},
                  {set(kZsl + "/DATE_Z_1", "2024-04-29"), set(kZsl + "/DATE_Z_2", "2024-04-30"),
                   set(kSl + "/DATE_1", "2024-04-29"), set(kSl + "/DATE_2", "2024-04-30"),
                   set("ZAP/PR_NOV", "1")}},
         RuleCase{
             "VisitPurposeAgainstForm",
             {set(kSl + "/P_CEL", "1.1")},
             {{"P_CEL", kLogic, "001F.62.0260", "Форма помощи не соответствует цели посещения"}},
             {set(kZsl + "/FOR_POM", "2"), set(kSl + "/P_CEL", "1.1")}},
         RuleCase{"UrgentVisitPurpose",
                  {set(kZsl + "/FOR_POM", "2")},
                  {{"P_CEL", kLogic, "001F.62.0250",
                    "Для неотложной помощи указана некорректная цель посещения"}},
                  {set(kZsl + "/FOR_POM", "2"), set(kSl + "/P_CEL", "1.1")}}})),
    caseName);

}  // namespace
}  // namespace flk::zorn200::test
