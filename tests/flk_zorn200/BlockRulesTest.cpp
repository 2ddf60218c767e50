/*
 * Runs the block rules over a table of cases, each with text replacements for the sample and the
 * findings expected from them; an empty list means the rules must stay silent. Service cases build
 * their second USL block with secondService.
 */
#include "RuleCase.h"

namespace flk::zorn200::test {
namespace {

class BlockRulesTest : public RuleCaseTest {};

TEST_P(BlockRulesTest, ReportsTheBlock) {
  runCase();
}

const std::string kService =
    "<USL><IDSERV>2</IDSERV><LPU>090001</LPU><PROFIL>97</PROFIL><DET>0</DET>"
    "<DATE_IN>2024-05-02</DATE_IN><DATE_OUT>2024-05-03</DATE_OUT><DS>J06.9</DS>"
    "<CODE_USL>CODE</CODE_USL><KOL_USL>1</KOL_USL><TARIF>0</TARIF><SUMV_USL>0</SUMV_USL>"
    "<MR_USL_N><MR_N>1</MR_N><PRVS>76</PRVS><CODE_MD>1</CODE_MD></MR_USL_N></USL>";

std::string secondService(const std::string& code) {
  std::string service = kService;
  // Searching for "CODE<" finds the placeholder value and not the tag name CODE_USL in front of
  // it. Four characters are replaced, so the "<" of the closing tag stays.
  service.replace(service.find("CODE<"), 4, code);
  // The result replaces "</USL>" and "</SL>" together, so it first closes the existing service and
  // ends by closing the case again.
  return "</USL>" + service + "\n</SL>";
}

INSTANTIATE_TEST_SUITE_P(
    TFlkZorn200, BlockRulesTest,
    testing::Values(
        RuleCase{"DiseaseCharacterMissing",
                 {{"<C_ZAB>1</C_ZAB>", ""}},
                 {{"SL",
                   "В случае не указан характер заболевания. Условия оказания 3. Основной "
                   "диагноз J06.9"}}},
        RuleCase{"NoDiseaseCharacterForAZDiagnosis",
                 {{"<DS1>J06.9</DS1><C_ZAB>1</C_ZAB>", "<DS1>Z01.1</DS1>"}},
                 {}},
        RuleCase{"LicenceMissing",
                 {{"<SL_ID>1</SL_ID><PROFIL>97</PROFIL>", "<SL_ID>1</SL_ID><PROFIL>136</PROFIL>"}},
                 {{"SL",
                   "Отсутствует лицензия на оказание помощи по профилю 136 для условий "
                   "оказания 3 и виду МП 13 в случае 1"}}},
        RuleCase{"LicensedKindOfCare", {{"<VIDPOM>13</VIDPOM>", "<VIDPOM>31</VIDPOM>"}}, {}},
        RuleCase{"TwoAppealServices",
                 {{"</USL>\n</SL>", secondService("B01.026.001")}},
                 {{"SL", "В случае указано более одной услуги - обращения", 904, "003F.09.0090"}}},
        RuleCase{"OneAppealService", {{"</USL>\n</SL>", secondService("B01.047.001")}}, {}}),
    caseName);

}  // namespace
}  // namespace flk::zorn200::test
