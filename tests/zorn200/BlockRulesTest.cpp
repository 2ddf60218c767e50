/*
 * Lists rule cases for the shared parameterised test: a name, the edits to the valid registry, the
 * rows expected after them and, where given, the edits of the neighbour. An empty list of rows
 * means that the edits must raise nothing.
 */
#include "RuleCase.h"

// Regional rules of walked blocks, each a planted fault in the valid registry of May 2024 beside
// a valid neighbour.
namespace flk::zorn200::test {
namespace {

// The price and sum are zero, so adding this service leaves the total of the services as it was.
const std::string kService =
    "<USL><IDSERV>2</IDSERV><LPU>090001</LPU><PROFIL>97</PROFIL><DET>0</DET>"
    "<DATE_IN>2024-05-02</DATE_IN><DATE_OUT>2024-05-03</DATE_OUT><DS>J06.9</DS>"
    "<CODE_USL>CODE</CODE_USL><KOL_USL>1</KOL_USL><TARIF>0</TARIF><SUMV_USL>0</SUMV_USL>"
    "<MR_USL_N><MR_N>1</MR_N><PRVS>76</PRVS><CODE_MD>1</CODE_MD></MR_USL_N></USL>";

Edit secondService(const std::string& code) {
  std::string service = kService;
  // The search includes the bracket after CODE, so it finds the element's text and not the names
  // CODE_USL or CODE_MD. Four characters are replaced, which keeps the bracket.
  service.replace(service.find("CODE<"), 4, code);
  // Relies on the line break between the last service and the end of SL in the registry's text.
  return replace("</USL>\n</SL>", "</USL>" + service + "\n</SL>");
}

// SL_ID is part of the licence case's pattern because PROFIL also occurs in services.
INSTANTIATE_TEST_SUITE_P(
    Blocks, RuleCaseTest,
    testing::Values(
        RuleCase{"DiseaseCharacterMissing",
                 {drop("ZAP/Z_SL/SL/C_ZAB")},
                 {{"SL", 904, "",
                   "В случае не указан характер заболевания. Условия оказания 3. Основной "
                   "диагноз J06.9"}},
                 {drop("ZAP/Z_SL/SL/C_ZAB"), set("ZAP/Z_SL/SL/DS1", "Z01.1")}},
        RuleCase{"NoDiseaseCharacterForAZDiagnosis",
                 {replace("<DS1>J06.9</DS1><C_ZAB>1</C_ZAB>", "<DS1>Z01.1</DS1>")},
                 {}},
        RuleCase{"LicenceMissing",
                 {replace("<SL_ID>1</SL_ID><PROFIL>97</PROFIL>",
                          "<SL_ID>1</SL_ID><PROFIL>136</PROFIL>")},
                 {{"SL", 904, "",
                   "Отсутствует лицензия на оказание помощи по профилю 136 для условий "
                   "оказания 3 и виду МП 13 в случае 1"}},
                 {set("ZAP/Z_SL/VIDPOM", "31")}},
        RuleCase{"LicensedKindOfCare", {set("ZAP/Z_SL/VIDPOM", "31")}, {}},
        RuleCase{"TwoAppealServices",
                 {secondService("B01.026.001")},
                 {{"SL", 904, "003F.09.0090", "В случае указано более одной услуги - обращения"}},
                 {secondService("B01.047.001")}},
        RuleCase{"OneAppealService", {secondService("B01.047.001")}, {}}),
    caseName);

}  // namespace
}  // namespace flk::zorn200::test
