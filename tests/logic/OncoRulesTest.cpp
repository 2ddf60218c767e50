/*
 * Checks the oncology rules of the logical control by running them on small XML cases and
 * comparing the reported rows, text for text. Each table row starts from a valid document, applies
 * a few edits that break or restore a condition, then names the registry flags, the period, the
 * node and the rows it expects. One parameterised test body runs every table, either through the
 * element dispatcher or through a rule called directly. The reference books are built in memory,
 * so codes in the documents, the books and the expected texts have to be changed together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DocumentFixture.h"
#include "RecordingFlk.h"
#include "logic/Dates.h"

namespace flk::logic {
namespace {

using fixture::Edit;
using fixture::kRemove;
using test::Finding;
using test::RecordingFlk;

// The books the oncology rules ask, with the codes the fixtures use.
std::unique_ptr<nsi::TNsiPak> oncologyBooks() {
  // The books hold just enough codes for the valid documents to pass and the faulty ones to miss.
  // Adding a code can break a negative case: with code 2 in N007, the first row that
  // morphology_unknown expects would no longer be written.
  auto pak = std::make_unique<nsi::TNsiPak>();
  pak->setBook(fixture::makeBook("N007", {"1"}));
  pak->setBook(fixture::makeBook("N008", {"1"}));
  pak->setBook(fixture::makeBook("N010", {"1", "2"}));
  pak->setBook(fixture::makeBook("N011", {"1", "2", "4"}));
  // A row joins a study code, a diagnosis and the book of such pairs. Marker 1 is paired with
  // C50.1 but not with C43.1, which is what pair_outside_region_53_list relies on; C43.1 goes with
  // marker 2 only.
  pak->setBook(fixture::makeBook("T023", {"1,C50.1,N009", "1,C50.1,N012", "2,C43.1,N012"}));
  // The order here is result, study code, study book. Result 4 is tied to marker 2 alone, so a
  // study of marker 1 with result 4 has a result known to N011 and still fails the pair check.
  pak->setBook(fixture::makeBook("T024", {"1,1,N007", "1,1,N010", "2,1,N010", "4,2,N010"}));
  // The codes are in lower case, and chemoradiotherapy_with_capital_sh_scheme expects SH0001 to be
  // unknown, so the lookup has to stay case-sensitive.
  pak->setBook(fixture::makeBook("V024", {"sh0001", "sh9003", "mt001", "gem01"}));
  // C50.9 is absent, and a case without a stage under that diagnosis must stay silent.
  pak->setBook(fixture::makeBook("M002", {"C50.1", "C43.1"}));
  return pak;
}

// A recording logical control that reads the oncology books.
class OncologyFlk : public RecordingFlk {
 public:
  // Takes a plain pointer and does not take ownership: whoever creates the object keeps the books
  // and must let them outlive it.
  explicit OncologyFlk(nsi::TNsiPak* books) { nsiPak_ = books; }
};

// A row a rule must write: its check identifier and exact text.
struct Expected {
  // Compared as a whole string together with the text, so a right message under a wrong identifier
  // fails the case.
  std::string codest;
  std::string text;
};

// GoogleTest builds a new fixture object for each test, so recorded findings, document edits and
// settings do not carry over from one table row to the next.
class OncoFixture : public fixture::DocumentFixture {
 protected:
  OncoFixture() : books_(oncologyBooks()), flk_(books_.get()) {
    // A fixed date, so the outcome does not depend on the day of the run. It lies after the last
    // day of the stay in both documents, 10 July and 2 July 2025.
    flk_.SetCurrentDateTime(dateOf(2025, 8, 1));
    // Gives an age of 55 in July 2025, the number printed in the expected texts. The test body
    // overwrites it with the birth field of the table row.
    flk_.PatInfo().DR = dateOf(1970, 3, 1);
  }

  // Edits run in the order listed, each on the result of the one before. That matters where a
  // later edit needs an element that an earlier one created: fraction_criterion_with_fractions
  // first adds KSG_KPG and then puts CRIT inside it.
  void load(const std::string& text, const std::vector<Edit>& edits) {
    // The qualified name is needed because the two-argument overload hides the inherited load.
    DocumentFixture::load(text);
    for (const Edit& edit : edits) {
      apply(edit);
    }
  }
  // The same document can pass under one pair of flags and period and fail under another, so both
  // are set for each case. The period is independent of the dates inside the document, which stay
  // in July 2025 unless an edit changes them.
  void setState(TReesterFlags flags, platform::DateTime period) {
    flk_.SetReesterFlags(flags);
    flk_.SetSchetPeriod(period);
  }
  // Reduces what the control recorded to the two fields the tables compare, keeping the order in
  // which the rows were recorded.
  std::vector<Expected> findings() const {
    std::vector<Expected> result;
    for (const Finding& finding : flk_.findings) {
      // Each row must carry the error code 904. The check is non-fatal, so another code fails the
      // test and prints the message, but the full list is still compared afterwards.
      EXPECT_EQ(finding.code, "904") << finding.message;
      result.push_back({finding.codest, finding.message});
    }
    return result;
  }

  // Declared before flk_ because members are constructed in declaration order and destroyed in
  // reverse: the control receives a pointer to books that already exist, and it is gone before
  // they are freed.
  std::unique_ptr<nsi::TNsiPak> books_;
  OncologyFlk flk_;
};

// EXPECT_EQ on two vectors compares their elements with this operator. It shares a namespace with
// Expected so that argument-dependent lookup finds it from inside the library.
bool operator==(const Expected& a, const Expected& b) {
  return a.codest == b.codest && a.text == b.text;
}
// GoogleTest prints with this when a comparison fails, so the report shows the identifier and the
// text instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Expected& e) {
  return out << "[" << e.codest << "] " << e.text;
}

// An oncology case of July 2025 that every oncology rule passes: a breast cancer stay with a
// referral, a consilium, a stage with TNM, a marker study and a drug therapy service whose drug
// is trastuzumab with a HER2 over-expression result.
const std::string kCase = R"(<ZL_LIST><ZAP><Z_SL><USL_OK>1</USL_OK>
<SL><DATE_1>2025-07-02</DATE_1><DATE_2>2025-07-10</DATE_2><DS1>C50.1</DS1><DS_ONK>0</DS_ONK>
<NAPR><NAPR_DATE>2025-07-02</NAPR_DATE><NAPR_V>3</NAPR_V><MET_ISSL>1</MET_ISSL><NAPR_USL>A06.20.004</NAPR_USL></NAPR>
<CONS><PR_CONS>1</PR_CONS><DT_CONS>2025-07-02</DT_CONS></CONS>
<ONK_SL><DS1_T>0</DS1_T><STAD>1</STAD><ONK_T>1</ONK_T><ONK_N>1</ONK_N><ONK_M>1</ONK_M>
<B_DIAG><DIAG_DATE>2025-07-02</DIAG_DATE><DIAG_TIP>2</DIAG_TIP><DIAG_CODE>1</DIAG_CODE><DIAG_RSLT>1</DIAG_RSLT><REC_RSLT>1</REC_RSLT></B_DIAG>
<ONK_USL><USL_TIP>2</USL_TIP><LEK_TIP_L>1</LEK_TIP_L><LEK_TIP_V>1</LEK_TIP_V>
<LEK_PR><REGNUM>002120</REGNUM><REGNUM_DOP>ЛП-000001</REGNUM_DOP><CODE_SH>sh0001</CODE_SH>
<INJ><DATE_INJ>2025-07-03</DATE_INJ><KV_INJ>1</KV_INJ><KIZ_INJ>1</KIZ_INJ><S_INJ>10.5</S_INJ><SV_INJ>10.5</SV_INJ><SIZ_INJ>10.5</SIZ_INJ><RED_INJ>0</RED_INJ></INJ>
</LEK_PR></ONK_USL></ONK_SL>
<TARIF>100.00</TARIF><SUM_M>100.00</SUM_M>
<USL><IDSERV>1</IDSERV><CODE_USL>A16.20.032</CODE_USL></USL>
</SL></Z_SL></ZAP></ZL_LIST>)";

// Paths start below the ZL_LIST root. These strings and the tables that join them are initialised
// at run time in the order they are written, so a path must stay above the first table that uses
// it; otherwise the table would read a string not yet constructed. In an edit, a plus sign before
// the last name adds an element, as in +DS2; without it the existing element gets the new text, or
// is dropped with kRemove.
const std::string kSl = "ZAP/Z_SL/SL";
const std::string kOnkSl = kSl + "/ONK_SL";
const std::string kOnkUsl = kOnkSl + "/ONK_USL";
const std::string kLekPr = kOnkUsl + "/LEK_PR";

// The flags choose the registry type and with it the rules that apply. With the document
// unchanged, OncoDiagnosisRegistryRule reports diagnosis C50.1 under kRegistry, while the rules of
// DS1 stay silent under kOnk.
const TReesterFlags kOnk{TReesterFlag::rfOnk};
const TReesterFlags kRegistry{TReesterFlag::rfReesterSchet};
const TReesterFlags kHighTech{TReesterFlag::rfVPM};
// The period the row-building helpers below start from, and the month in which a missing STAD is
// reported at the diagnosis instead of by the block rules.
constexpr platform::DateTime kJuly2025 = dateOf(2025, 7, 1);

// How a case reaches its rule: the element dispatcher (with its gates) or an entry point.
using Entry = void (TFlk::*)(xml::Node);

// One line of a table. It is an aggregate filled by position, so a new field belongs at the end
// with a default value; one inserted in the middle would shift the values in every table and
// helper that fills it by position.
struct RuleCase {
  std::string name;
  TReesterFlags flags;
  platform::DateTime period;
  std::vector<Edit> edits;
  Entry entry;  // nullptr: RunElementRules
  // Looked up after the edits, so it must name an element that they leave in place.
  std::string node;
  // Rows in the order the rules write them. An empty list means that the case has to pass without
  // a single row.
  std::vector<Expected> expected;
  // Points at a string of static storage duration, so copies of the row can share it. The naz
  // helper puts the dispensary document here instead.
  const std::string* document = &kCase;
  Region region = Region::None;
  platform::DateTime birth = dateOf(1970, 3, 1);
};

// GoogleTest appends this to the test name, so names have to be unique within a table and made of
// letters, digits and underscores.
std::string caseName(const testing::TestParamInfo<RuleCase>& tested) {
  return tested.param.name;
}

// Keeps GoogleTest from dumping the bytes of the structure when it describes a parameter.
void PrintTo(const RuleCase& c, std::ostream* out) {
  *out << c.name;
}

// Joins the shared state with the parameter access that TEST_P needs. Tables attach through
// INSTANTIATE_TEST_SUITE_P, so a new table needs no new test body.
class OncoRuleTest : public OncoFixture, public testing::WithParamInterface<RuleCase> {};

// Loads the edited document, sets the circumstances of the case, runs one entry and compares the
// complete list of rows. An extra row fails the case just as a missing one does, which is why many
// edits also remove leftover elements that would trip a neighbouring rule.
TEST_P(OncoRuleTest, ReportsExactlyItsRows) {
  const RuleCase& c = GetParam();
  // Has to come before the lookup below, since the node must belong to the edited document.
  load(*c.document, c.edits);
  setState(c.flags, c.period);
  flk_.SetRegionCode(c.region);
  flk_.PatInfo().DR = c.birth;
  const xml::Node node = at(c.node);
  // Stops the case when the path finds nothing, with the path in the message, so that no rule is
  // run on an empty node.
  ASSERT_TRUE(node) << c.node;
  flk_.SetCurrentNode(node);
  // Without an entry the dispatcher picks the rules for the element, so one run may return rows of
  // several checks. With an entry only the named member function is called, which keeps the other
  // rules of that element out of the result.
  if (c.entry == nullptr) {
    flk_.RunElementRules(node);
  } else {
    (flk_.*c.entry)(node);
  }
  // Compares count, order, identifiers and texts at once.
  EXPECT_EQ(findings(), c.expected);
}

// Ending shared by the two consilium texts, the one for missing details and the one for details
// that have no place in the case.
const std::string kConsiliumTail = " (Z_SL->SL->NAPR, Z_SL->SL->DS_ONK, Z_SL->SL->DS1)";

// Rules of the stay, each with its fault and the valid neighbour beside it.
const std::vector<RuleCase> kCaseRules = {
    {"oncological_case_clean", kOnk, kJuly2025, {}, nullptr, kSl + "/DS1", {}},
    {"not_oncological_without_suspicion",
     kOnk,
     kJuly2025,
     {{kSl + "/DS1", "J06.9"}, {kSl + "/ONK_SL", kRemove}},
     nullptr,
     kSl + "/DS1",
     {{"003F.00.0062", "Случай не является онкологическим"}}},
    {"not_oncological_with_suspicion",
     kOnk,
     kJuly2025,
     {{kSl + "/DS1", "J06.9"}, {kSl + "/DS_ONK", "1"}, {kSl + "/ONK_SL", kRemove}},
     nullptr,
     kSl + "/DS1",
     {}},
    {"registry_case_oncological",
     kRegistry,
     kJuly2025,
     {},
     &TFlk::OncoDiagnosisRegistryRule,
     kSl + "/DS1",
     {{"002F.00.0260",
       "Случай с основным диагнозом C50.1 относится к онкологическим(Z_SL->SL->DS1)"}}},
    {"registry_case_not_oncological",
     kRegistry,
     kJuly2025,
     {{kSl + "/DS1", "J06.9"}},
     &TFlk::OncoDiagnosisRegistryRule,
     kSl + "/DS1",
     {}},
    {"referral_without_cancer",
     kOnk,
     kJuly2025,
     {{kSl + "/DS1", "J06.9"}},
     &TFlk::ReferralInfoRule,
     kSl,
     {{"",
       "В случае не предусмотрено заполнение сведений о направлении. Признак подозрения "
       "онкозаболевания \"0\". Основной диагноз \"J06.9\""}}},
    {"referral_with_suspicion",
     kOnk,
     kJuly2025,
     {{kSl + "/DS1", "J06.9"}, {kSl + "/DS_ONK", "1"}},
     &TFlk::ReferralInfoRule,
     kSl,
     {}},
    {"consilium_missing",
     kOnk,
     kJuly2025,
     {{kSl + "/CONS", kRemove}},
     &TFlk::ConsiliumRequiredRule,
     kSl,
     {{"",
       "В случае не заполнены сведения о проведении консилиума. Признак подозрения "
       "онкозаболевания \"0\". Основной диагноз \"C50.1\"" +
           kConsiliumTail}}},
    {"consilium_missing_in_registry",
     kRegistry,
     kJuly2025,
     {{kSl + "/CONS", kRemove}},
     &TFlk::ConsiliumRequiredRule,
     kSl,
     {}},
    {"consilium_without_cancer",
     kOnk,
     kJuly2025,
     {{kSl + "/DS1", "J06.9"}},
     &TFlk::ConsiliumAllowedRule,
     kSl,
     {{"",
       "В случае не предусмотрено заполнение сведений о проведении консилиума. Признак "
       "подозрения онкозаболевания \"0\". Основной диагноз \"J06.9\"" +
           kConsiliumTail}}},
    {"consilium_with_cancer", kOnk, kJuly2025, {}, &TFlk::ConsiliumAllowedRule, kSl, {}},
    {"tariff_zero",
     kOnk,
     kJuly2025,
     {{kSl + "/TARIF", "0"}, {kSl + "/+DS2", "I10"}},
     &TFlk::OncoTariffRule,
     kSl,
     {{"",
       "Требуется обязательное указание тарифа. Основной диагноз \"C50.1\". Сопутствующий "
       "диагноз \"I10\" (Z_SL->SL->TARIF, Z_SL->SL->DS1, Z_SL->SL->DS2)"}}},
    {"tariff_positive", kOnk, kJuly2025, {}, &TFlk::OncoTariffRule, kSl, {}},
    {"services_missing_for_surgery",
     kOnk,
     kJuly2025,
     {{kSl + "/USL", kRemove}, {kOnkUsl + "/USL_TIP", "1"}, {kOnkSl + "/+ONK_USL", ""}},
     &TFlk::OncoServicesRule,
     kSl,
     {{"003F.00.0962",
       "Требуется обязательное указание услуг. Основной диагноз \"C50.1\". Сопутствующий диагноз "
       "\"\". Список типов онко.услуг \"1, \" (Z_SL->SL->USL, Z_SL->SL->DS1, Z_SL->SL->DS2, "
       "Z_SL->SL->ONK_SL->ONK_USL->USL_TIP)"}}},
    {"services_missing_for_drugs_only",
     kOnk,
     kJuly2025,
     {{kSl + "/USL", kRemove}},
     &TFlk::OncoServicesRule,
     kSl,
     {}},
    // An oncology registry's completed case has no place for the transfer sign, so a transfer
    // paid by tariff group is not asked for it there; a medical-care registry's case is.
    {"transfer_sign_not_asked_in_oncology",
     kOnk,
     kJuly2025,
     {{"ZAP/Z_SL/+KD_Z", "8"}, {"ZAP/Z_SL/+IDSP", "33"}, {kSl + "/+P_PER", "4"}},
     &TFlk::CaseStayRules,
     "ZAP/Z_SL",
     {}},
    {"transfer_sign_asked_in_medical_care",
     kRegistry,
     kJuly2025,
     {{"ZAP/Z_SL/+KD_Z", "8"}, {"ZAP/Z_SL/+IDSP", "33"}, {kSl + "/+P_PER", "4"}},
     &TFlk::CaseStayRules,
     "ZAP/Z_SL",
     {{"003F.00.0500",
       "Для способа оплаты \"33\" и признака перевода \"4\" требуется заполнение признака "
       "внутрибольничного перевода(Z_SL->VB_P, Z_SL->IDSP, SL->P_PER)"}}},
};

// In services_missing_for_surgery the second ONK_USL is added empty, without a USL_TIP, and the
// expected type list reads "1, ", the surgery type followed by the separator. Its neighbour keeps
// type 2, where missing USL elements raise nothing. The two transfer_sign rows make the same three
// edits and differ only in the flags, so they pin down the registry type as the deciding
// condition.
INSTANTIATE_TEST_SUITE_P(CaseRules, OncoRuleTest, testing::ValuesIn(kCaseRules), caseName);

const std::string kNapr = kSl + "/NAPR";
const std::string kCons = kSl + "/CONS";

// The starting referral is of kind 3 with both a method and a service. Kind 2 with the method left
// in gives a row, and removing only the method leaves a service without one, which is another
// fault; kind_2_without_method_or_service therefore drops both to be valid. For the consilium,
// PR_CONS 1 needs DT_CONS, 0 together with a date is a fault, and 4 without a date passes.
const std::vector<RuleCase> kReferralRules = {
    {"referral_clean", kOnk, kJuly2025, {}, &TFlk::NaprRules, kNapr, {}},
    {"method_outside_kind_3",
     kOnk,
     kJuly2025,
     {{kNapr + "/NAPR_V", "2"}},
     &TFlk::NaprRules,
     kNapr,
     {{"",
       "Указан метод диагностического исследования, подлежащий заполнениню только при виде "
       "направления 3. Вид направления 2"}}},
    {"method_without_service",
     kOnk,
     kJuly2025,
     {{kNapr + "/NAPR_USL", kRemove}},
     &TFlk::NaprRules,
     kNapr,
     {{"", "При указании метода исследования мед.услуга заполняется в обязательном порядке"}}},
    {"service_without_method_kind_2",
     kOnk,
     kJuly2025,
     {{kNapr + "/NAPR_V", "2"}, {kNapr + "/MET_ISSL", kRemove}},
     &TFlk::NaprRules,
     kNapr,
     {{"003F.00.1220",
       "элемент должен отсутствовать при выполнении условия: \"MET_ISSL "
       "отсутствует\""}}},
    {"kind_3_without_method",
     kOnk,
     kJuly2025,
     {{kNapr + "/MET_ISSL", kRemove}, {kNapr + "/NAPR_USL", kRemove}},
     &TFlk::NaprRules,
     kNapr,
     {{"", "Не указан метод диагностического исследования. Вид направления 3"}}},
    {"kind_2_without_method_or_service",
     kOnk,
     kJuly2025,
     {{kNapr + "/NAPR_V", "2"}, {kNapr + "/MET_ISSL", kRemove}, {kNapr + "/NAPR_USL", kRemove}},
     &TFlk::NaprRules,
     kNapr,
     {}},
    {"consilium_clean", kOnk, kJuly2025, {}, &TFlk::ConsiliumRules, kCons, {}},
    {"consilium_date_missing",
     kOnk,
     kJuly2025,
     {{kCons + "/DT_CONS", kRemove}},
     &TFlk::ConsiliumRules,
     kCons,
     {{"003F.00.1230",
       "Требуется обязательное указание даты проведения консилиума. Цель "
       "проведения консилиума \"1\" (Z_SL->SL->CONS->DT_CONS, "
       "Z_SL->SL->CONS->PR_CONS)"}}},
    {"consilium_date_not_needed",
     kOnk,
     kJuly2025,
     {{kCons + "/PR_CONS", "0"}},
     &TFlk::ConsiliumRules,
     kCons,
     {{"003F.00.1240",
       "элемент должен отсутствовать при выполнении условия PR_CONS<>{1,2,3}. "
       "Цель проведения консилиума \"0\" (Z_SL->SL->CONS->DT_CONS, "
       "Z_SL->SL->CONS->PR_CONS)"}}},
    {"consilium_not_needed_without_date",
     kOnk,
     kJuly2025,
     {{kCons + "/PR_CONS", "4"}, {kCons + "/DT_CONS", kRemove}},
     &TFlk::ConsiliumRules,
     kCons,
     {}},
};

INSTANTIATE_TEST_SUITE_P(ReferralRules, OncoRuleTest, testing::ValuesIn(kReferralRules), caseName);

// A dispensary case with a prescription of an examination on suspicion of cancer.
const std::string kDispensaryCase = R"(<ZL_LIST><ZAP><Z_SL><USL_OK>3</USL_OK>
<SL><DATE_1>2025-07-02</DATE_1><DATE_2>2025-07-02</DATE_2><DS1>Z00.0</DS1><DS_ONK>1</DS_ONK>
<NAZ><NAZ_N>1</NAZ_N><NAZ_R>3</NAZ_R><NAZ_V>1</NAZ_V><NAZ_USL>A06.20.004</NAZ_USL>
<NAPR_DATE>2025-07-02</NAPR_DATE><NAPR_MO>090001</NAPR_MO></NAZ>
</SL></Z_SL></ZAP></ZL_LIST>)";

const TReesterFlags kDisp{TReesterFlag::rfDispSchet};
const std::string kNaz = kSl + "/NAZ";

// Builds a row on the dispensary document for July 2025. By default it calls NazRules on the NAZ
// element directly; the rows that pass nullptr go through the dispatcher with a child of NAZ as
// the node.
RuleCase naz(std::string name, std::vector<Edit> edits, std::vector<Expected> expected,
             Entry entry = &TFlk::NazRules, std::string node = kNaz) {
  // Filled by position up to document, so region and birth keep their defaults.
  return {std::move(name), kDisp,           kJuly2025,           std::move(edits),
          entry,           std::move(node), std::move(expected), &kDispensaryCase};
}

// The prescription starts as kind 3 with a method, a service and suspicion sign 1. Rows that give
// NazRules another kind remove NAZ_USL, and NAZ_V too unless the method itself is under test,
// because leftovers would be reported as 003F.00.1320 or 003F.00.1300. NAPR_DATE and NAPR_MO can
// remain: the checks that forbid them run on those elements, so speciality_missing expects one row
// although kind 1 allows no referral date.
const std::vector<RuleCase> kPrescriptionRules = {
    naz("prescription_clean", {}, {}),
    naz("kind_missing", {{kNaz + "/NAZ_R", kRemove}},
        {{"003F.00.3051",
          "В случае указания назначения поле \"Вид назначения\" обязательно для заполнения!"}}),
    naz("speciality_missing",
        {{kNaz + "/NAZ_R", "1"}, {kNaz + "/NAZ_V", kRemove}, {kNaz + "/NAZ_USL", kRemove}},
        {{"003F.00.1270",
          "При виде назначения 1, поле \"Специальность врача\" обязательно для заполениня!"}}),
    naz("speciality_by_doctor",
        {{kNaz + "/NAZ_R", "1"},
         {kNaz + "/NAZ_V", kRemove},
         {kNaz + "/NAZ_USL", kRemove},
         {kNaz + "/+NAZ_IDDOKT", "76"}},
        {}),
    naz("speciality_not_allowed", {{kNaz + "/+NAZ_SP", "76"}},
        {{"003F.00.1280",
          "Поле специальность врача должено отсутствовать, если вид назначения "
          "не равен 1 или 2 (NAZ_R<>{1, 2})!"}}),
    naz("method_missing", {{kNaz + "/NAZ_V", kRemove}},
        {{"003F.00.1290",
          "При виде назначения 3, поле \"Метод диагностического "
          "исследования\" обязательно для заполениня!"}}),
    naz("method_not_allowed",
        {{kNaz + "/NAZ_R", "4"}, {kNaz + "/NAZ_USL", kRemove}, {kNaz + "/+NAZ_PMP", "60"}},
        {{"003F.00.1300",
          "При виде назначения 4, поле \"Метод диагностического "
          "исследования\" не заполняется"}}),
    naz("service_missing", {{kNaz + "/NAZ_USL", kRemove}},
        {{"003F.00.1310",
          "При направлении на обследование в случае подозрения на ЗНО, поле "
          "NAZ_USL обязательно для заполнения."}}),
    naz("service_without_suspicion", {{kSl + "/DS_ONK", "0"}},
        {{"003F.00.1320",
          "элемент NAZ_USL должен отсутствовать при выполнении условия "
          "\"NAZ_R<>3 или DS_ONK=0\""}}),
    naz("referral_date_missing", {{kNaz + "/NAPR_DATE", kRemove}},
        {{"003F.00.1330",
          "При подозрении на ЗНО и виде направления 3, поле \"Дата "
          "направдения\" обязательно для заполнения!"}}),
    naz("referral_organisation_missing", {{kNaz + "/NAPR_MO", kRemove}},
        {{"003F.00.1350",
          "При подозрении на ЗНО и виде направления 3, поле NAPR_MO обязательно "
          "для заполнения!"}}),
    naz("care_profile_missing",
        {{kNaz + "/NAZ_R", "5"}, {kNaz + "/NAZ_V", kRemove}, {kNaz + "/NAZ_USL", kRemove}},
        {{"003F.00.1370",
          "При виде направления 5, поле \"Профиль медицинской помощи\" "
          "обязательно для заполнения!"}}),
    naz("bed_profile_missing",
        {{kNaz + "/NAZ_R", "6"}, {kNaz + "/NAZ_V", kRemove}, {kNaz + "/NAZ_USL", kRemove}},
        {{"003F.00.1390",
          "При виде направления 6, поле \"Профиль койки\" обязательно для заполнения!"}}),
    naz("bed_profile_given",
        {{kNaz + "/NAZ_R", "6"},
         {kNaz + "/NAZ_V", kRemove},
         {kNaz + "/NAZ_USL", kRemove},
         {kNaz + "/+NAZ_PK", "1"}},
        {}),
    naz("referral_organisation_allowed", {}, {}, nullptr, kNaz + "/NAPR_MO"),
    naz("referral_organisation_without_suspicion", {{kSl + "/DS_ONK", "0"}},
        {{"003F.00.1360",
          "элемент должен отсутствовать при выполнении условия \"NAZ_R<>{2,3} или DS_ONK=0\""}},
        nullptr, kNaz + "/NAPR_MO"),
    naz("referral_date_for_kind_1", {{kNaz + "/NAZ_R", "1"}},
        {{"003F.00.1340",
          "элемент должен отсутствовать при выполнении условия \"NAZ_R<>{2,3} или DS_ONK=0\""}},
        nullptr, kNaz + "/NAPR_DATE"),
    naz("referral_date_without_sign", {{kSl + "/DS_ONK", kRemove}}, {}, nullptr,
        kNaz + "/NAPR_DATE"),
};

// The text of 003F.00.1340 gives DS_ONK=0 as a condition, but referral_date_without_sign removes
// DS_ONK altogether and expects no row. An absent sign must not be taken for 0 there.
INSTANTIATE_TEST_SUITE_P(PrescriptionRules, OncoRuleTest, testing::ValuesIn(kPrescriptionRules),
                         caseName);

// The last month in which OncoBlockRules reports a missing STAD. From July 2025 that rule is
// silent and the rules of DS1 report it as 003F.00.0981, so an oncology case of C50.1 without a
// stage gets one row, not two, on either side of the change.
constexpr platform::DateTime kJune2025 = dateOf(2025, 6, 1);
// Starts with a comma because each text puts the path of its own element, ONK_T, ONK_N or ONK_M,
// right before it.
const std::string kTnmTail = ", Z_SL->SL->ONK_SL->DS1_T)";

// Radiotherapy, type 3, needs both a dose and a fraction count, and when both are missing two rows
// are expected, SOD first. With the criterion fr01-05 an absent K_FR is reported as a zero count,
// and adding K_FR 3 clears the row. USL_OK decides whether ONK_USL may be absent: 1 gives a row, 3
// does not.
const std::vector<RuleCase> kBlockRules = {
    {"block_clean", kOnk, kJune2025, {}, &TFlk::OncoBlockRules, kOnkSl, {}},
    {"stage_missing",
     kOnk,
     kJune2025,
     {{kOnkSl + "/STAD", kRemove}},
     &TFlk::OncoBlockRules,
     kOnkSl,
     {{"",
       "Для повода обращения \"0\" требуется указание стадии заболевания(Z_SL->SL->ONK_SL->STAD, "
       "Z_SL->SL->ONK_SL->DS1_T)"}}},
    {"stage_missing_from_july_2025",
     kOnk,
     kJuly2025,
     {{kOnkSl + "/STAD", kRemove}},
     &TFlk::OncoBlockRules,
     kOnkSl,
     {}},
    {"stage_missing_reason_3_outside_oncology",
     kHighTech,
     kJune2025,
     {{kOnkSl + "/STAD", kRemove}, {kOnkSl + "/DS1_T", "3"}},
     &TFlk::OncoBlockRules,
     kOnkSl,
     {}},
    {"tumour_missing",
     kOnk,
     kJune2025,
     {{kOnkSl + "/ONK_T", kRemove}},
     &TFlk::OncoBlockRules,
     kOnkSl,
     {{"",
       "Для повода обращения \"0\" требуется указание Tumor. Возраст пациента "
       "55(Z_SL->SL->ONK_SL->ONK_T" +
           kTnmTail}}},
    {"nodes_missing",
     kOnk,
     kJune2025,
     {{kOnkSl + "/ONK_N", kRemove}},
     &TFlk::OncoBlockRules,
     kOnkSl,
     {{"",
       "Для повода обращения \"0\" требуется указание Nodus. Возраст пациента "
       "55(Z_SL->SL->ONK_SL->ONK_N" +
           kTnmTail}}},
    {"metastases_missing",
     kOnk,
     kJune2025,
     {{kOnkSl + "/ONK_M", kRemove}},
     &TFlk::OncoBlockRules,
     kOnkSl,
     {{"",
       "Для повода обращения \"0\" требуется указание Metastasis. Возраст пациента "
       "55(Z_SL->SL->ONK_SL->ONK_M" +
           kTnmTail}}},
    {"distant_metastases_at_first_visit",
     kOnk,
     kJune2025,
     {{kOnkSl + "/+MTSTZ", "1"}},
     &TFlk::OncoBlockRules,
     kOnkSl,
     {{"",
       "Признак отдаленных выявленных метастазов указывается только при рецидиве или "
       "прогрессировании. Повод обращения \"0\" (Z_SL->SL->ONK_SL->MTSTZ, "
       "Z_SL->SL->ONK_SL->DS1_T)"}}},
    {"distant_metastases_at_relapse",
     kOnk,
     kJune2025,
     {{kOnkSl + "/DS1_T", "1"}, {kOnkSl + "/+MTSTZ", "1"}},
     &TFlk::OncoBlockRules,
     kOnkSl,
     {}},
    {"radiotherapy_without_dose_and_fractions",
     kOnk,
     kJune2025,
     {{kOnkUsl + "/USL_TIP", "3"}},
     &TFlk::OncoBlockRules,
     kOnkSl,
     {{"",
       "Суммарная очаговая доза обязательна к заполнению при проведении лучевой или "
       "химиолучевой терапии (Z_SL->SL->ONK_SL->SOD, Z_SL->SL->ONK_SL->ONK_USL->USL_TIP)"},
      {"",
       "Количество фракций обязательно к заполнению при проведении лучевой или "
       "химиолучевой терапии (Z_SL->SL->ONK_SL->K_FR, Z_SL->SL->ONK_SL->ONK_USL->USL_TIP)"}}},
    {"radiotherapy_with_dose_and_fractions",
     kOnk,
     kJune2025,
     {{kOnkUsl + "/USL_TIP", "3"}, {kOnkSl + "/+SOD", "20"}, {kOnkSl + "/+K_FR", "5"}},
     &TFlk::OncoBlockRules,
     kOnkSl,
     {}},
    {"hospital_without_services",
     kOnk,
     kJune2025,
     {{kOnkUsl, kRemove}},
     &TFlk::OncoBlockRules,
     kOnkSl,
     {{"",
       "Не указаны онкологические услуги. Условия оказания 1(Z_SL->SL->ONK_SL->ONK_USL, "
       "Z_SL->USL_OK)"}}},
    {"outpatient_without_services",
     kOnk,
     kJune2025,
     {{kOnkUsl, kRemove}, {"ZAP/Z_SL/USL_OK", "3"}},
     &TFlk::OncoBlockRules,
     kOnkSl,
     {}},
    {"fraction_criterion_without_fractions",
     kOnk,
     kJune2025,
     {{kSl + "/+KSG_KPG", ""}, {kSl + "/KSG_KPG/+CRIT", "fr01-05"}},
     &TFlk::OncoBlockRules,
     kOnkSl,
     {{"",
       "Для критерия \"fr01-05\" количество фракций не может быть нулевым(Z_SL->SL->ONK_SL->K_FR, "
       "Z_SL->SL->KSG_KPG->K_FR)"}}},
    {"fraction_criterion_with_fractions",
     kOnk,
     kJune2025,
     {{kSl + "/+KSG_KPG", ""}, {kSl + "/KSG_KPG/+CRIT", "fr01-05"}, {kOnkSl + "/+K_FR", "3"}},
     &TFlk::OncoBlockRules,
     kOnkSl,
     {}},
    {"block_without_reason",
     kOnk,
     kJune2025,
     {{kOnkSl + "/DS1_T", kRemove},
      {kOnkSl + "/STAD", kRemove},
      {kOnkSl + "/ONK_T", kRemove},
      {kOnkSl + "/+MTSTZ", "1"}},
     &TFlk::OncoBlockRules,
     kOnkSl,
     {{"",
       "Признак отдаленных выявленных метастазов указывается только при рецидиве или "
       "прогрессировании. Повод обращения \"0\" (Z_SL->SL->ONK_SL->MTSTZ, "
       "Z_SL->SL->ONK_SL->DS1_T)"}}},
};

// In block_without_reason DS1_T is removed. The missing stage and tumour then raise nothing, yet
// MTSTZ is still a fault, and its text prints the absent reason as "0". An absent reason is thus
// shown like reason 0 but does not bring the fields that reason 0 requires.
INSTANTIATE_TEST_SUITE_P(BlockRules, OncoRuleTest, testing::ValuesIn(kBlockRules), caseName);

// Builds a row that calls OncoServiceRules on the ONK_USL element with the given service type,
// under the oncology flags in July 2025.
RuleCase service(std::string name, std::string type, std::vector<Edit> edits,
                 std::vector<Expected> expected) {
  // The type goes in front so that it is set before the row's own edits add or remove the
  // neighbours of USL_TIP. For type "2" it rewrites the value the document already has.
  edits.insert(edits.begin(), Edit{kOnkUsl + "/USL_TIP", std::move(type)});
  return {std::move(name),         kOnk,    kJuly2025,          std::move(edits),
          &TFlk::OncoServiceRules, kOnkUsl, std::move(expected)};
}

// Left open at the end: each text appends the name of the element at fault and the closing
// bracket.
const std::string kUslTail = "(ONK_SL->ONK_USL->USL_TIP,ONK_SL->ONK_USL->";

// Each service type allows its own details, and leftovers of the starting drug therapy count as
// faults. LEK_TIP_L and LEK_TIP_V belong to type 2, LEK_PR to 2 and 4, HIR_TIP to 1, LUCH_TIP to 3
// and 4. That is why surgery_clean removes three elements before it adds HIR_TIP, and why type 4
// with the drug line and cycle kept yields two rows but none for LEK_PR.
const std::vector<RuleCase> kServiceRules = {
    service("drug_therapy_clean", "2", {}, {}),
    service("surgery_type_missing", "1",
            {{kOnkUsl + "/LEK_TIP_L", kRemove},
             {kOnkUsl + "/LEK_TIP_V", kRemove},
             {kOnkUsl + "/LEK_PR", kRemove}},
            {{"001F.00.1410",
              "Не указан тип хирургического лечения. Тип услуги 1" + kUslTail + "HIR_TIP)"}}),
    service("surgery_clean", "1",
            {{kOnkUsl + "/LEK_TIP_L", kRemove},
             {kOnkUsl + "/LEK_TIP_V", kRemove},
             {kOnkUsl + "/LEK_PR", kRemove},
             {kOnkUsl + "/+HIR_TIP", "1"}},
            {}),
    service("surgery_type_outside_surgery", "2", {{kOnkUsl + "/+HIR_TIP", "1"}},
            {{"001F.00.1420",
              "Тип хирургического лечения указывается только при типе услуги "
              "1.Текущий тип услуги 2" +
                  kUslTail + "HIR_TIP)"}}),
    service("drug_line_and_cycle_missing", "2",
            {{kOnkUsl + "/LEK_TIP_L", kRemove}, {kOnkUsl + "/LEK_TIP_V", kRemove}},
            {{"", "Не указана линия лекарственной терапии. Тип услуги 2" + kUslTail + "LEK_TIP_L)"},
             {"", "Не указан цикл лекарственной терапии. Тип услуги 2" + kUslTail + "LEK_TIP_V)"}}),
    service("drug_details_outside_drug_therapy", "4", {{kOnkUsl + "/+LUCH_TIP", "1"}},
            {{"",
              "Линия лекарственной терапии указывается только при типе услуги 2.Текущий тип "
              "услуги 4" +
                  kUslTail + "LEK_TIP_L)"},
             {"",
              "Цикл лекарственной терапии указывается только при типе услуги 2.Текущий тип "
              "услуги 4" +
                  kUslTail + "LEK_TIP_V)"}}),
    service(
        "drugs_missing", "2", {{kOnkUsl + "/LEK_PR", kRemove}},
        {{"", "Не указаны сведения о введенных препаратах. Тип услуги 2" + kUslTail + "LEK_PR)"},
         {"", "Не заполнены сведения по введенным противоопухолевым препаратам. Тип услуги 2 " +
                  kUslTail + "LUCH_TIP)"}}),
    service("drugs_outside_drug_therapy", "3",
            {{kOnkUsl + "/LEK_TIP_L", kRemove},
             {kOnkUsl + "/LEK_TIP_V", kRemove},
             {kOnkUsl + "/+LUCH_TIP", "1"}},
            {{"",
              "Сведения о введенных препаратах указываются только при типе услуги 2 и 4 "
              ".Текущий тип услуги 3" +
                  kUslTail + "LEK_PR)"}}),
    service(
        "radiotherapy_type_missing", "3",
        {{kOnkUsl + "/LEK_TIP_L", kRemove},
         {kOnkUsl + "/LEK_TIP_V", kRemove},
         {kOnkUsl + "/LEK_PR", kRemove}},
        {{"001F.00.1470", "Не указан тип лучевой терапии. Тип услуги 3" + kUslTail + "LUCH_TIP)"}}),
    service("radiotherapy_type_outside_radiotherapy", "2", {{kOnkUsl + "/+LUCH_TIP", "1"}},
            {{"001F.00.1480",
              "Тип лучевой терапии указывается только при типе услуги 3 и "
              "4.Текущий тип услуги 2" +
                  kUslTail + "LUCH_TIP)"}}),
};

INSTANTIATE_TEST_SUITE_P(ServiceRules, OncoRuleTest, testing::ValuesIn(kServiceRules), caseName);

const std::string kBDiag = kOnkSl + "/B_DIAG";

// Builds a row that calls DiagnosticRules on the B_DIAG element, under the oncology flags in July
// 2025.
RuleCase study(std::string name, std::vector<Edit> edits, std::vector<Expected> expected,
               Region region = Region::None) {
  RuleCase c{std::move(name),        kOnk,   kJuly2025,          std::move(edits),
             &TFlk::DiagnosticRules, kBDiag, std::move(expected)};
  // Assigned afterwards because region comes after document in the structure; a positional list
  // would have to repeat the default document to reach it.
  c.region = region;
  return c;
}

// DIAG_TIP picks the books: 1 leads to N007, N008 and N009, 2 to N010, N011 and N012. The study
// code is checked alone, then with the diagnosis, then with the result. Marker 7 fails all three
// and gives three rows in that order. Result 9 is unknown to N011 and has no pair with marker 1,
// so two rows; result 4 is known but belongs to marker 2, so one row.
const std::vector<RuleCase> kDiagnosticRules = {
    study("marker_study_clean", {}, {}),
    study("morphology_study_clean", {{kBDiag + "/DIAG_TIP", "1"}}, {}),
    study("marker_unknown", {{kBDiag + "/DIAG_CODE", "7"}},
          {{"", "Код 7 не найден в актуальном справочнике N010"},
           {"",
            "Для кода диагностики \"7\" и диагноза \"C50.1\" не найдено соответствия в "
            "справочнике N012"},
           {"",
            "Не найдено соответствие кода диагностики \"7\" результату диагностики \"1\" в "
            "справочнике \"N011\""}}),
    study("morphology_unknown", {{kBDiag + "/DIAG_TIP", "1"}, {kBDiag + "/DIAG_CODE", "2"}},
          {{"", "Код 2 не найден в актуальном справочнике N007"},
           {"",
            "Для кода диагностики \"2\" и диагноза \"C50.1\" не найдено соответствия в "
            "справочнике N009"},
           {"",
            "Не найдено соответствие кода диагностики \"2\" результату диагностики \"1\" в "
            "справочнике \"N008\""}}),
    study("marker_result_unknown", {{kBDiag + "/DIAG_RSLT", "9"}},
          {{"", "Код 9 не найден в актуальном справочнике N011"},
           {"",
            "Не найдено соответствие кода диагностики \"1\" результату диагностики \"9\" в "
            "справочнике \"N011\""}}),
    study("marker_result_of_another_marker", {{kBDiag + "/DIAG_RSLT", "4"}},
          {{"",
            "Не найдено соответствие кода диагностики \"1\" результату диагностики \"4\" в "
            "справочнике \"N011\""}}),
    study("result_missing_while_received", {{kBDiag + "/DIAG_RSLT", kRemove}},
          {{"",
            "В случае указании признака получения результата диагностики необходимо "
            "указывать код результата(ONK_SL->DIAG_RSLT, ONK_SL->REC_RSLT)"}}),
    study("pair_outside_region_53_list", {{kSl + "/DS1", "C43.1"}},
          {{"",
            "Для кода диагностики \"1\" и диагноза \"C43.1\" не найдено соответствия в "
            "справочнике N012"}},
          kServedRegion),
    study("pair_not_checked_in_region_53", {{kSl + "/DS1", "C43.1"}}, {}, Region::Novgorod),
    study("result_missing_not_received",
          {{kBDiag + "/DIAG_RSLT", kRemove}, {kBDiag + "/REC_RSLT", kRemove}}, {}),
};

// Both region rows change DS1 to C43.1 and keep marker 1, a pair that T023 does not hold. The
// served region reports it and Region::Novgorod does not. An absent DIAG_RSLT is a fault while
// REC_RSLT is 1 and passes once REC_RSLT is removed as well.
INSTANTIATE_TEST_SUITE_P(DiagnosticRules, OncoRuleTest, testing::ValuesIn(kDiagnosticRules),
                         caseName);

const std::string kCodeSh = kLekPr + "/CODE_SH";
// Ten years old in July 2025, the age printed in scheme_for_child_lymphoma.
constexpr platform::DateTime kChild = dateOf(2015, 1, 1);
// Not part of every wrong-type text: adult_lymphoma_without_gem_scheme expects the sentence
// without this ending, so the tail cannot be folded into a common message.
const std::string kWrongTypeTail = " (LEK_PR->CODE_SH, ONK_USL->USL_TIP)";

// Calls DrugSchemeRules on CODE_SH directly, whereas the drug element rows further down reach the
// same node through the dispatcher.
RuleCase scheme(std::string name, std::vector<Edit> edits, std::vector<Expected> expected,
                platform::DateTime period = kJuly2025,
                platform::DateTime birth = dateOf(1970, 3, 1), Region region = Region::None) {
  RuleCase c{std::move(name),    kOnk, period, std::move(edits), &TFlk::DrugSchemeRules, kCodeSh,
             std::move(expected)};
  c.birth = birth;
  c.region = region;
  return c;
}

// The accepted scheme depends on service type, diagnosis and age. Type 4 takes mt001 and rejects
// gem01; an adult with C81.1 on type 2 needs gem01 instead of sh0001; a child with C81.1 must have
// the word "нет", while an adult with C50.1 may not use it, except in region 62, Region::Ryazan.
// The word is recognised in capitals too, and it is never expected to be reported as unknown to
// V024.
const std::vector<RuleCase> kSchemeRules = {
    scheme("scheme_clean", {}, {}),
    scheme("scheme_unknown", {{kCodeSh, "sh7777"}},
           {{"", "Код sh7777 не найден в актуальном справочнике V024"}}),
    scheme("none_for_adult_solid_tumour", {{kCodeSh, "НЕТ"}},
           {{"",
             "Значение \"нет\" в лекарственной схеме недопустимо для диагноза C50.1. "
             "Возраст пациента 55, USL_TIP=2"}}),
    scheme("none_for_child", {{kCodeSh, "нет"}}, {}, kJuly2025, kChild),
    scheme("none_in_region_62", {{kCodeSh, "нет"}}, {}, kJuly2025, dateOf(1970, 3, 1),
           Region::Ryazan),
    scheme("scheme_for_child_lymphoma", {{kSl + "/DS1", "C81.1"}},
           {{"",
             "Значение \"sh0001\" (должно быть \"нет\") в лекарственной схеме недопустимо "
             "для диагноза C81.1. Возраст пациента 10"}},
           kJuly2025, kChild),
    scheme("adult_lymphoma_without_gem_scheme", {{kSl + "/DS1", "C81.1"}},
           {{"",
             "Значение кода схемы лекарственной терапии \"sh0001\" не соответствует типу "
             "лечения 2"}}),
    scheme("adult_lymphoma_with_gem_scheme", {{kSl + "/DS1", "C81.1"}, {kCodeSh, "gem01"}}, {}),
    scheme("chemoradiotherapy_with_gem_scheme", {{kOnkUsl + "/USL_TIP", "4"}, {kCodeSh, "gem01"}},
           {{"",
             "Значение кода схемы лекарственной терапии \"gem01\" не соответствует типу "
             "лечения 4" +
                 kWrongTypeTail}}),
    scheme("chemoradiotherapy_with_capital_sh_scheme",
           {{kOnkUsl + "/USL_TIP", "4"}, {kCodeSh, "SH0001"}},
           {{"", "Код SH0001 не найден в актуальном справочнике V024"},
            {"",
             "Значение кода схемы лекарственной терапии \"SH0001\" не соответствует типу "
             "лечения 4" +
                 kWrongTypeTail}}),
    scheme("chemoradiotherapy_with_mt_scheme", {{kOnkUsl + "/USL_TIP", "4"}, {kCodeSh, "mt001"}},
           {}),
    scheme("none_for_adult_before_2021", {{kCodeSh, "нет"}},
           {{"002F.00.0431",
             "Значение \"нет\" в лекарственной схеме недопустимо для диагноза "
             "C50.1. Возраст пациента 55, USL_TIP=2"}},
           dateOf(2020, 6, 1)),
    scheme("drug_therapy_with_mt_scheme_before_2021", {{kCodeSh, "mt001"}},
           {{"",
             "Значение кода схемы лекарственной терапии \"mt001\" не соответствует типу "
             "лечения 2" +
                 kWrongTypeTail}},
           dateOf(2020, 6, 1)),
};

// The two rows dated June 2020 move only the period, not the stay. The age in the text remains 55
// instead of dropping to 50, so it must not be counted from the period.
INSTANTIATE_TEST_SUITE_P(SchemeRules, OncoRuleTest, testing::ValuesIn(kSchemeRules), caseName);

const std::string kInj = kLekPr + "/INJ";

// Leaves the entry null, so these rows test the dispatcher as well: a rule that works on its own
// but is not reached from its element, or is gated by the wrong flags or period, fails here.
RuleCase element(std::string name, std::vector<Edit> edits, std::string node,
                 std::vector<Expected> expected, platform::DateTime period = kJuly2025,
                 TReesterFlags flags = kOnk, platform::DateTime birth = dateOf(1970, 3, 1)) {
  RuleCase c{std::move(name),    flags, period, std::move(edits), nullptr, std::move(node),
             std::move(expected)};
  c.birth = birth;
  return c;
}

// Names sh0001 outright, so it fits only rows that keep the scheme of the starting document.
std::string missingField(const std::string& field) {
  return "Отсутсвует обязательное для схемы \"sh0001\" поле " + field;
}

// Rows on CODE_SH check which fields the scheme demands, rows on DATE_INJ check the injection
// itself. A zero counts as missing for KV_INJ and SV_INJ, but RED_INJ is 0 in the valid document
// and passes, so that field needs only to be present. Removing REGNUM_DOP or RED_INJ raises
// nothing in May 2024. For sh9003 the demand is reversed: REGNUM_DOP must be absent.
const std::vector<RuleCase> kDrugElementRules = {
    element("numbered_scheme_clean", {}, kCodeSh, {}),
    element("supplementary_number_missing", {{kLekPr + "/REGNUM_DOP", kRemove}}, kCodeSh,
            {{"003F.00.2665", "Отсутсвует поле REGNUM_DOP, обязательное для CODE_SH=\"sh0001\""}}),
    element("supplementary_number_missing_in_2024", {{kLekPr + "/REGNUM_DOP", kRemove}}, kCodeSh,
            {}, dateOf(2024, 5, 1)),
    element("supplementary_number_outside_range", {{kCodeSh, "sh9003"}}, kCodeSh,
            {{"003F.00.2666", "Поле REGNUM_DOP должно отсутвовать при CODE_SH=\"sh9003\""}}),
    element("no_supplementary_number_outside_range",
            {{kCodeSh, "sh9003"}, {kLekPr + "/REGNUM_DOP", kRemove}}, kCodeSh, {}),
    element("injected_quantity_zero", {{kInj + "/KV_INJ", "0"}}, kCodeSh,
            {{"003F.00.2683", missingField("KV_INJ")}}),
    element("used_quantity_missing", {{kInj + "/KIZ_INJ", kRemove}}, kCodeSh,
            {{"003F.00.2684", missingField("KIZ_INJ")}}),
    element("unit_price_missing", {{kInj + "/S_INJ", kRemove}}, kCodeSh,
            {{"003F.00.2685", missingField("S_INJ")}}),
    element("injected_cost_zero", {{kInj + "/SV_INJ", "0.00"}}, kCodeSh,
            {{"003F.00.2686", missingField("SV_INJ")}}),
    element("used_cost_missing", {{kInj + "/SIZ_INJ", kRemove}}, kCodeSh,
            {{"003F.00.2687", missingField("SIZ_INJ")}}),
    element("reduction_sign_missing", {{kInj + "/RED_INJ", kRemove}}, kCodeSh,
            {{"003F.00.2688", missingField("RED_INJ")}}),
    element("injection_details_in_2024", {{kInj + "/RED_INJ", kRemove}}, kCodeSh, {},
            dateOf(2024, 5, 1)),
    element("injection_clean", {}, kInj + "/DATE_INJ", {}),
    element("injected_more_than_used", {{kInj + "/KV_INJ", "2"}}, kInj + "/DATE_INJ",
            {{"001F.08.1060",
              "Количество введенного препарата не может превышать количество "
              "израсходованного препарата"}}),
    element("injected_cost_above_used", {{kInj + "/SV_INJ", "10.51"}}, kInj + "/DATE_INJ",
            {{"003F.09.0210",
              "Стоимость введенного препарата не может превышать стоимость "
              "израсходованного препарата"}}),
    element("injection_before_stay", {{kInj + "/DATE_INJ", "2025-07-01"}}, kInj + "/DATE_INJ",
            {{"006F.00.0611", "Дата введения препарата должна попадать в сроки лечкения"}}),
    element("injection_after_stay", {{kInj + "/DATE_INJ", "2025-07-11"}}, kInj + "/DATE_INJ",
            {{"006F.00.0621", "Дата введения препарата должна попадать в сроки лечкения"}}),
    element("injection_on_last_day", {{kInj + "/DATE_INJ", "2025-07-10"}}, kInj + "/DATE_INJ", {}),
};

// The stay runs from 2 to 10 July and its last day counts: 10 July passes, while 1 July and 11
// July each give a row with its own identifier. Injected amounts may equal the used ones, as 1 and
// 1 or 10.5 and 10.5 do in the document; 2 against 1 and 10.51 against 10.5 are over the limit.
INSTANTIATE_TEST_SUITE_P(DrugElementRules, OncoRuleTest, testing::ValuesIn(kDrugElementRules),
                         caseName);

const std::string kDs1 = kSl + "/DS1";

// Puts each argument in braces. The lists come in ready made, so their order and separators must
// equal those in the rule's text. For vemurafenib the end reads "код {4} - {Наличие мутаций в гене
// BRAF}".
std::string biomarker(const std::string& diagnoses, const std::string& drug,
                      const std::string& marker, const std::string& code, const std::string& text) {
  return "Для случаев оказания МП пациентам с диагнозом {" + diagnoses + "} и применением ЛП {" +
         drug + "} при использовании маркёра {" + marker +
         "}, в сведениях о результате диагностики (DIAG_RSLT) должен быть указан код {" + code +
         "} - {" + text + "}";
}

// The drug rows hinge on the diagnosis, the drug's REGNUM and the marker study. Codes are compared
// as numbers: study 01 with result 01 passes like 1 with 1, and 01 with 02 fails. Result
// 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits, so the expected row guards against
// such a cut. The vemurafenib study with DIAG_TIP 1 raises nothing, though the same code and
// result fail as a marker study.
const std::vector<RuleCase> kDiagnosisRules = {
    element("trastuzumab_with_overexpression", {}, kDs1, {}),
    element("trastuzumab_without_overexpression", {{kBDiag + "/DIAG_RSLT", "2"}}, kDs1,
            {{"002F.00.0577", biomarker("C07, C08, C15, C16, C18, C19, C50, C54", "Трастузумаб",
                                        "НЕR2", "1", "Гиперэкспрессия белка")}}),
    element("trastuzumab_with_unknown_result", {{kBDiag + "/DIAG_RSLT", "3"}}, kDs1,
            {{"002F.00.0577", biomarker("C07, C08, C15, C16, C18, C19, C50, C54", "Трастузумаб",
                                        "НЕR2", "1", "Гиперэкспрессия белка")}}),
    element("trastuzumab_study_and_result_with_leading_zeros",
            {{kBDiag + "/DIAG_CODE", "01"}, {kBDiag + "/DIAG_RSLT", "01"}}, kDs1, {}),
    element("trastuzumab_study_with_a_leading_zero_without_overexpression",
            {{kBDiag + "/DIAG_CODE", "01"}, {kBDiag + "/DIAG_RSLT", "02"}}, kDs1,
            {{"002F.00.0577", biomarker("C07, C08, C15, C16, C18, C19, C50, C54", "Трастузумаб",
                                        "НЕR2", "1", "Гиперэкспрессия белка")}}),
    element("trastuzumab_result_beyond_int_is_no_code", {{kBDiag + "/DIAG_RSLT", "4294967297"}},
            kDs1,
            {{"002F.00.0577", biomarker("C07, C08, C15, C16, C18, C19, C50, C54", "Трастузумаб",
                                        "НЕR2", "1", "Гиперэкспрессия белка")}}),
    element("vemurafenib_without_braf_mutation",
            {{kDs1, "C43.1"},
             {kLekPr + "/REGNUM", "000074"},
             {kBDiag + "/DIAG_CODE", "2"},
             {kBDiag + "/DIAG_RSLT", "3"}},
            kDs1,
            {{"002F.00.0562",
              biomarker("C43", "Вемурафениб", "BRAF", "4", "Наличие мутаций в гене BRAF")}}),
    element("vemurafenib_with_braf_mutation",
            {{kDs1, "C43.1"},
             {kLekPr + "/REGNUM", "000074"},
             {kBDiag + "/DIAG_CODE", "2"},
             {kBDiag + "/DIAG_RSLT", "4"}},
            kDs1, {}),
    element("vemurafenib_with_morphology_study",
            {{kDs1, "C43.1"},
             {kLekPr + "/REGNUM", "000074"},
             {kBDiag + "/DIAG_TIP", "1"},
             {kBDiag + "/DIAG_CODE", "2"},
             {kBDiag + "/DIAG_RSLT", "3"}},
            kDs1, {}),
    element("olaparib_for_peritoneum_subcode",
            {{kDs1, "C48.1"},
             {kLekPr + "/REGNUM", "001614"},
             {kBDiag + "/DIAG_CODE", "12"},
             {kBDiag + "/DIAG_RSLT", "24"}},
            kDs1,
            {{"002F.00.0568", biomarker("C25, C50, C48.0, C48.1, C48.2, C56, C57, C61", "Олапариб",
                                        "BRCA", "25", "Наличие мутаций")}}),
    element("marker_rules_before_2024", {{kBDiag + "/DIAG_RSLT", "3"}}, kDs1, {},
            dateOf(2023, 6, 1)),
    element("stage_missing_from_july_2025", {{kOnkSl + "/STAD", kRemove}}, kDs1,
            {{"003F.00.0981", "Отсутсвует поле STAD, обязательное для диагноза \"C50.1\""}}),
    element("stage_missing_in_june_2025", {{kOnkSl + "/STAD", kRemove}}, kDs1, {}, kJune2025),
    element("stage_missing_diagnosis_outside_m002", {{kDs1, "C50.9"}, {kOnkSl + "/STAD", kRemove}},
            kDs1, {}),
    element("high_tech_stage_missing", {{kOnkSl + "/STAD", kRemove}}, kDs1,
            {{"003F.00.0971", "Отсутсвует поле STAD, обязательное для диагноза \"C50.1\""}},
            kJuly2025, kHighTech),
    element("high_tech_stage_missing_at_reason_3",
            {{kOnkSl + "/STAD", kRemove}, {kOnkSl + "/DS1_T", "3"}}, kDs1, {}, kJuly2025,
            kHighTech),
    element(
        "tnm_missing",
        {{kOnkSl + "/ONK_T", kRemove}, {kOnkSl + "/ONK_N", kRemove}, {kOnkSl + "/ONK_M", kRemove}},
        kDs1,
        {{"003F.00.0991", "Отсутсвует поле ONK_T, обязательное для диагноза \"C50.1\""},
         {"003F.00.1001", "Отсутсвует поле ONK_N, обязательное для диагноза \"C50.1\""},
         {"003F.00.1011", "Отсутсвует поле ONK_M, обязательное для диагноза \"C50.1\""}}),
    element("tnm_missing_for_child", {{kOnkSl + "/ONK_T", kRemove}}, kDs1, {}, kJuly2025, kOnk,
            kChild),
};

// Entering at DS1 keeps the study lookups out: marker 12 of the olaparib row is absent from N010
// and still gives just the biomarker row. A missing stage is reported for C50.1, which M002 lists,
// but not for C50.9. The identifier is 003F.00.0981 for oncology and 003F.00.0971 for high-tech
// care, where reason 3 lifts the demand. A ten-year-old is not asked for ONK_T, and in the June
// 2023 period a wrong marker result raises nothing.
INSTANTIATE_TEST_SUITE_P(DiagnosisRules, OncoRuleTest, testing::ValuesIn(kDiagnosisRules),
                         caseName);

}  // namespace
}  // namespace flk::logic
