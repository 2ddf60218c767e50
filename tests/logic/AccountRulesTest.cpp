/*
 * Checks the rules that compare a registry's header, account block and cases with each other, with
 * the file name and with the reporting period. Small XML texts are parsed, then rules run either
 * through runAll(), which imitates a walk over the document, or by a direct call on one node.
 * RecordingFlk collects the findings, and the tests compare their codes, elements and messages.
 * Findings add up within one checker, so several tests take a second checker for a second
 * scenario. The period and current date are set explicitly where a rule's outcome hangs on them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RecordingFlk.h"
#include "logic/Dates.h"

namespace flk::logic {
namespace {

using test::RecordingFlk;

// A registry document and a logical control over it, with every element dispatched in
// document order as a walk would do.
class AccountRulesTest : public testing::Test {
 protected:
  // Replacing document_ destroys the previous document, so nodes obtained from at() or root()
  // before a second load must not be used again. A failed ASSERT leaves only this function, not
  // the calling test.
  void load(const std::string& text) {
    auto loaded = xml::loadDocumentFromText(text);
    ASSERT_TRUE(loaded.document) << loaded.error;
    document_ = std::move(loaded.document);
  }
  xml::Node root() const { return xml::rootElement(*document_); }
  // The path is relative to the root element, as in "SCHET/SUMMAV", and a path without a match
  // gives an empty node.
  xml::Node at(const std::string& path) const { return root().first_element_by_path(path.c_str()); }
  // Visits the children of the node, not the node itself, so the root element gets no rules of its
  // own. An element whose first child is an element counts as a block: its content runs first and
  // its block rules last. Everything else, empty elements included, gets the element rules. For
  // SCHET with CODE inside, CODE is checked before SCHET.
  void runAll(xml::Node node) {
    for (xml::Node child = node.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) {
        continue;
      }
      flk_.SetCurrentNode(child);
      if (child.first_child() && child.first_child().type() == pugi::node_element) {
        runAll(child);
        // The recursion left a descendant as the current node, so the block has to be made current
        // again before its own rules run.
        flk_.SetCurrentNode(child);
        flk_.RunBlockRules(child);
      } else {
        flk_.RunElementRules(child);
      }
    }
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> result;
    for (const auto& finding : flk_.findings) {
      result.push_back(finding.message);
    }
    return result;
  }

  std::unique_ptr<xml::Document> document_;
  RecordingFlk flk_{"HM090001T09_24051"};

 public:
  // The default header date of account() lies before the present, so date rules stay quiet unless
  // a test sets another current date.
  AccountRulesTest() { flk_.SetCurrentDateTime(platform::now()); }
};

// Puts the parts in the order header, account, records, which is also the order in which runAll()
// reports findings.
std::string account(const std::string& schet, const std::string& zaps,
                    const std::string& zglv = "<DATA>2024-06-01</DATA>") {
  return "<ZL_LIST><ZGLV>" + zglv + "</ZGLV><SCHET>" + schet + "</SCHET>" + zaps + "</ZL_LIST>";
}

// A record without patient; its special-case sign keeps the patient rules of the case quiet.
std::string zap(const std::string& sumv, const std::string& extra = "") {
  // The same amount goes into SUMV and the single SUM_M, so the case agrees with itself and only
  // the account totals can differ.
  return "<ZAP><Z_SL><OS_SLUCH>2</OS_SLUCH><SUMV>" + sumv + "</SUMV><SL><SUM_M>" + sumv +
         "</SUM_M></SL>" + extra + "</Z_SL></ZAP>";
}

TEST_F(AccountRulesTest, BilledSumOfTheAccountAgainstTheCases) {
  flk_.SetSchetPeriod(dateOf(2024, 5, 1));
  // 100.10 + 200.20 gives exactly the stated 300.30, so the whole walk must stay silent.
  load(account("<SUMMAV>300.30</SUMMAV>", zap("100.10") + zap("200.20")));
  runAll(root());
  EXPECT_TRUE(flk_.findings.empty());

  RecordingFlk other("HM090001T09_24051");
  other.SetSchetPeriod(dateOf(2024, 5, 1));
  // One hundredth too much, 300.31 against 300.30, is already a finding; the comparison has no
  // tolerance of that size.
  load(account("<SUMMAV>300.31</SUMMAV>", zap("100.10") + zap("200.20")));
  other.AccountSumRule(at("SCHET/SUMMAV"));
  ASSERT_EQ(other.findings.size(), 1U);
  EXPECT_EQ(other.findings[0].codest, "003K.00.0130");
  EXPECT_EQ(other.findings[0].code, "904");

  // The document with the wrong 300.31 is still loaded. With the region code set to kServedRegion
  // the same direct call records nothing.
  RecordingFlk region9("HM090001T09_24051");
  region9.SetRegionCode(kServedRegion);
  region9.AccountSumRule(at("SCHET/SUMMAV"));
  EXPECT_TRUE(region9.findings.empty());
}

TEST_F(AccountRulesTest, SanctionsCountByTheirType) {
  flk_.SetSchetPeriod(dateOf(2024, 5, 1));
  // The middle sanction has no S_TIP and must count nowhere: SANK_MEK takes the 2.5 of type 1,
  // SANK_EKMP the 10 of type 4, and 100 - 2.5 - 10 gives the accepted 87.5. Counting the untyped 5
  // as well would give 82.5.
  const std::string sank =
      "<SANK><S_TIP>4</S_TIP><S_SUM>10</S_SUM></SANK><SANK><S_SUM>5</S_SUM></SANK>"
      "<SANK><S_TIP>1</S_TIP><S_SUM>2.5</S_SUM></SANK>";
  load(
      account("<SUMMAV>100</SUMMAV><SUMMAP>87.5</SUMMAP><SANK_MEK>2.5</SANK_MEK>"
              "<SANK_MEE>0</SANK_MEE><SANK_EKMP>10</SANK_EKMP>",
              "<ZAP><Z_SL><OS_SLUCH>2</OS_SLUCH><SUMV>100</SUMV><SUMP>87.5</SUMP><SL><SUM_M>100</"
              "SUM_M></SL>" +
                  sank + "</Z_SL></ZAP>"));
  runAll(root());
  EXPECT_TRUE(flk_.findings.empty()) << testing::PrintToString(messages());

  RecordingFlk wrong("HM090001T09_24051");
  wrong.SetSchetPeriod(dateOf(2024, 5, 1));
  // 15 is what SANK_EKMP would be if the untyped 5 were added to the 10 of type 4, so the single
  // finding also shows that it is not.
  xml::setText(at("SCHET/SANK_EKMP"), "15");
  wrong.AccountSumRule(at("SCHET/SANK_EKMP"));
  ASSERT_EQ(wrong.findings.size(), 1U);
  EXPECT_EQ(wrong.findings[0].codest, "003K.00.0170");
}

TEST_F(AccountRulesTest, PaidSumIsTheBilledSumLessTheSanctions) {
  // Account and case agree on 90 as the paid sum, yet 100 less the 2.5 of sanctions is 97.5. The
  // finding therefore comes from the arithmetic inside the account block.
  load(account("<SUMMAV>100</SUMMAV><SUMMAP>90</SUMMAP><SANK_MEK>2.5</SANK_MEK>",
               "<ZAP><Z_SL><SUMV>100</SUMV><SUMP>90</SUMP></Z_SL></ZAP>"));
  flk_.AccountSumRule(at("SCHET/SUMMAP"));
  ASSERT_EQ(flk_.findings.size(), 1U);
  // Amounts appear in the message with a decimal comma, and the rule's code is appended in
  // brackets.
  EXPECT_EQ(flk_.findings[0].message,
            "Сумма, принятая к оплате по счету, не соответствует сумме, выставленной к оплате по "
            "счету, с учетом санкций. \"90\" != \"97,5\" + (003K.00.0120)");
  EXPECT_EQ(flk_.findings[0].codest, "003K.00.0120");
}

TEST_F(AccountRulesTest, HeaderAndAccountRules) {
  flk_.SetSchetPeriod(dateOf(2024, 5, 1));
  // Replaces the present time set by the fixture, so that 2024-06-11 in the header and 2024-06-12
  // in the account count as future dates on every run.
  flk_.SetCurrentDateTime(dateOf(2024, 6, 10));
  flk_.SetCODE_MO("090001");
  // Plants one error for each expected code: both dates lie after 2024-06-10, CODE is 0, LPU
  // 090002 differs from the 090001 set above, and SUMV 10 differs from 4 + 5. SUMMAV equals SUMV
  // and so adds no finding.
  load(account(
      "<CODE>0</CODE><DSCHET>2024-06-12</DSCHET><SUMMAV>10</SUMMAV>",
      "<ZAP><Z_SL><OS_SLUCH>2</OS_SLUCH><LPU>090002</LPU><SUMV>10</SUMV><SL><SUM_M>4</SUM_M></SL>"
      "<SL><SUM_M>5</SUM_M></SL></Z_SL></ZAP>",
      "<DATA>2024-06-11</DATA><FILENAME>HM090001T09_24051</FILENAME>"));
  runAll(root());
  std::vector<std::string> codes;
  for (const auto& finding : flk_.findings) {
    codes.push_back(finding.codest + " " + finding.element);
  }
  // Compares the order too, which is document order because these findings come from leaf
  // elements.
  EXPECT_EQ(codes, (std::vector<std::string>{"006F.00.0010 DATA", "001F.08.1020 CODE",
                                             "002K.00.0200 DSCHET", "006F.00.0040 LPU",
                                             "006F.00.0370 SUMV"}));
}

TEST_F(AccountRulesTest, ElementRulesStartInNovember2019) {
  flk_.SetSchetPeriod(dateOf(2019, 10, 1));
  flk_.SetCurrentDateTime(dateOf(2019, 10, 10));
  // Holds two errors, a zero CODE and a header date far beyond the current date. Only the period
  // changes between the two runs, so the step from 0 to 2 findings marks where the rules begin.
  load(account("<CODE>0</CODE>", "", "<DATA>2030-01-01</DATA>"));
  runAll(root());
  EXPECT_TRUE(flk_.findings.empty());
  flk_.SetSchetPeriod(dateOf(2019, 11, 1));
  runAll(root());
  EXPECT_EQ(flk_.findings.size(), 2U);
}

TEST_F(AccountRulesTest, PayerOfTheAccountAgainstTheFileName) {
  RecordingFlk smo("HM090001S12345_24051");
  smo.SetSchetPeriod(dateOf(2024, 5, 1));
  smo.SetReesterFlags({TReesterFlag::rfToSMO});
  load(account("<PLAT>12345</PLAT>", ""));
  // Block rules are run with their own block as the current node, just as runAll() does it.
  smo.SetCurrentNode(at("SCHET"));
  smo.RunBlockRules(at("SCHET"));
  smo.RunElementRules(at("SCHET/PLAT"));
  EXPECT_TRUE(smo.findings.empty());

  load(account("<PLAT>54321</PLAT>", ""));
  // The earlier current node belonged to the document that load() has just destroyed.
  smo.SetCurrentNode(at("SCHET"));
  smo.RunBlockRules(at("SCHET"));
  ASSERT_EQ(smo.findings.size(), 1U);
  EXPECT_EQ(smo.findings[0].message, "Плательщик не соответствует имени файла");
  // The block rule runs on SCHET but reports against its child PLAT, and SCHET must be the current
  // node afterwards.
  EXPECT_EQ(smo.findings[0].element, "PLAT");
  EXPECT_EQ(smo.CurrentNode().name(), std::string("SCHET"));
  // The element rule makes the same comparison with its own message, so a wrong payer is reported
  // twice, once by each path.
  smo.RunElementRules(at("SCHET/PLAT"));
  ASSERT_EQ(smo.findings.size(), 2U);
  EXPECT_EQ(smo.findings[1].message,
            "Код СМО из имени файла \"12345\" не соответствует коду плательщика");
}

// One file name with one DISP value; reported says whether the pair must give exactly one finding
// or none.
struct DispCase {
  std::string fileName;
  std::string disp;
  bool reported;
};

class DispFileNameTest : public testing::TestWithParam<DispCase> {};
TEST_P(DispFileNameTest, ComparesTheKinds) {
  // The document has to stay in a local variable, because the node passed to the rule only points
  // into it.
  const auto loaded = xml::loadDocumentFromText("<ZL_LIST><ZGLV><FILENAME>" + GetParam().fileName +
                                                "</FILENAME></ZGLV><SCHET><DISP>" +
                                                GetParam().disp + "</DISP></SCHET></ZL_LIST>");
  RecordingFlk flk(GetParam().fileName);
  flk.DispFileNameRule(xml::rootElement(*loaded.document).child("SCHET").child("DISP"));
  ASSERT_EQ(flk.findings.size(), GetParam().reported ? 1U : 0U);
  if (GetParam().reported) {
    EXPECT_EQ(flk.findings[0].message, "Вид диспансеризации " + GetParam().disp +
                                           " не соответствует имени файла (SCHET->DISP)");
  }
}
// The beginning of the file name decides which kinds are accepted: DOM takes ОПВ but not ДВ1, and
// DVM takes ДВ2 but not ДВ4. The HM name shows that an ordinary registry passes even with a DISP
// value.
INSTANTIATE_TEST_SUITE_P(TFlk, DispFileNameTest,
                         testing::Values(DispCase{"DOM090001T09_24051", "ОПВ", false},
                                         DispCase{"DOM090001T09_24051", "ДВ1", true},
                                         DispCase{"DPM090001T09_24051", "ДВ4", false},
                                         DispCase{"HM090001T09_24051", "ДВ4", false},
                                         DispCase{"DVM090001T09_24051", "ДВ4", true},
                                         DispCase{"DVM090001T09_24051", "ДВ2", false},
                                         DispCase{"DR2M090001T09_24051", "ДР2", false},
                                         DispCase{"DDM090001T09_24051", "ДР1", false},
                                         DispCase{"DEM090001T09_24051", "ДР1", true}));

TEST(FileNamePeriodRule, ComparesTheNamesPeriodWithTheAccount) {
  const auto loaded = xml::loadDocumentFromText(
      "<ZL_LIST><ZGLV><FILENAME>HM090001T09_24051</FILENAME></ZGLV></ZL_LIST>");
  // The name contains 2405, which agrees with May 2024; moving only the account period to June
  // must produce the finding.
  const xml::Node fileName = xml::rootElement(*loaded.document).child("ZGLV").child("FILENAME");
  RecordingFlk flk;
  flk.SetSchetPeriod(dateOf(2024, 5, 1));
  flk.FileNamePeriodRule(fileName);
  EXPECT_TRUE(flk.findings.empty());
  flk.SetSchetPeriod(dateOf(2024, 6, 1));
  flk.FileNamePeriodRule(fileName);
  ASSERT_EQ(flk.findings.size(), 1U);
  EXPECT_EQ(flk.findings[0].message, "Имя файла не соответствет периоду в блоке SCHET");
  EXPECT_EQ(flk.findings[0].code, "903");
  EXPECT_EQ(flk.findings[0].codest, "006F.00.0090");
}

// Expected outcome for one registry kind, period and version text. The codest is not looked at
// when the message is empty.
struct VersionCase {
  TReesterFlag kind;
  platform::DateTime period;
  std::string version;
  std::string message;  // empty: passes
  std::string codest;
};

class VersionPeriodTest : public testing::TestWithParam<VersionCase> {};
TEST_P(VersionPeriodTest, ExpectsTheVersionOfThePeriod) {
  const auto loaded = xml::loadDocumentFromText("<ZL_LIST><ZGLV><VERSION>" + GetParam().version +
                                                "</VERSION></ZGLV></ZL_LIST>");
  RecordingFlk flk;
  flk.SetReesterFlags({GetParam().kind});
  flk.SetSchetPeriod(GetParam().period);
  flk.VersionPeriodRule(xml::rootElement(*loaded.document).child("ZGLV").child("VERSION"));
  if (GetParam().message.empty()) {
    EXPECT_TRUE(flk.findings.empty());
    return;
  }
  ASSERT_EQ(flk.findings.size(), 1U);
  EXPECT_EQ(flk.findings[0].message, GetParam().message);
  EXPECT_EQ(flk.findings[0].codest, GetParam().codest);
  EXPECT_EQ(flk.findings[0].code, "904");
}
// The text is compared untrimmed: "3.1 " is reported although 3.1 is the version asked for. Some
// expected messages end in a space, which is part of the comparison. Passing rows include
// combinations without a requirement, such as rfOnk in December 2018, where even 9.9 is accepted.
// The codest differs with the version expected and with the registry kind.
INSTANTIATE_TEST_SUITE_P(
    TFlk, VersionPeriodTest,
    testing::Values(VersionCase{TReesterFlag::rfReesterSchet, dateOf(2024, 5, 1), "4.0", "", ""},
                    VersionCase{TReesterFlag::rfReesterSchet, dateOf(2024, 5, 1), "3.2",
                                "Для отчетного периода Май 2024 соответствует версия файла 4.0",
                                "002F.00.0013"},
                    VersionCase{TReesterFlag::rfReesterSchet, dateOf(2021, 3, 1), "3.1 ",
                                "Для отчетного периода Март 2021 соответствует версия файла 3.1",
                                "002F.00.0012"},
                    VersionCase{TReesterFlag::rfReesterSchet, dateOf(2025, 2, 1), "5.0", "", ""},
                    VersionCase{TReesterFlag::rfOnk, dateOf(2025, 8, 1), "5.0",
                                "Для отчетного периода Август 2025 соответствует версия файла 5.1 ",
                                "002F.00.0016"},
                    VersionCase{TReesterFlag::rfOnk, dateOf(2018, 12, 1), "9.9", "", ""},
                    VersionCase{TReesterFlag::rfDispSchet, dateOf(2025, 1, 1), "3.1",
                                "Для отчетного периода Январь 2025 соответствует версия файла 5.0 ",
                                "002F.00.0014"},
                    VersionCase{TReesterFlag::rfVPM, dateOf(2025, 3, 1), "4.1",
                                "Для отчетного периода Март 2025 соответствует версия файла 4.0 ",
                                "002F.00.0015"},
                    VersionCase{TReesterFlag::rfCovTest, dateOf(2025, 3, 1), "1.0", "", ""}));

}  // namespace
}  // namespace flk::logic
