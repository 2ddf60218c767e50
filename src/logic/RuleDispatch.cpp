/*
 * Decides which member rules of TFlk run for a walked element or block. Two constant tables pair a
 * trigger with an optional gate and a rule, and each is indexed once by the trigger's last name. A
 * node given to RunElementRules or RunBlockRules is looked up by name; its candidate rows are then
 * tested in table order for place and gate, and each row that passes calls its rule on the node.
 * The tables also carry check identifiers, which sharedRuleChecks gathers without running a rule.
 */
#include <array>
#include <string_view>
#include <vector>

#include "logic/Dates.h"
#include "logic/Filled.h"
#include "logic/Flk.h"
#include "logic/NameIndex.h"
#include "logic/RaisedChecks.h"
#include "logic/XmlPath.h"

// Routing of the shared rules: which rule runs for which element or block, under which gate.
namespace flk::logic {
namespace {

using Gate = bool (*)(const TFlk&);
using ElementRule = void (TFlk::*)(xml::Node);

// Holds for every file kind but fkUnchecked, and guards the VPOLIS row.
bool checksPatientFields(const TFlk& flk) {
  return flk.FileType() != RegistryFileKind::fkUnchecked;
}

// Also holds while the region is still None, since that differs from the served region as well.
bool outsideRegistryRegion(const TFlk& flk) {
  return flk.RegionCode() != kServedRegion;
}

// A trigger is an element name with its parent's name, or a full path beginning with "/"; checks
// are the federal check identifiers the rule raises.
struct RuleRow {
  // Its last name must be the name of the element itself, as the index looks rows up by that
  // alone.
  std::string_view trigger;
  // Read only for a bare name; rows with a full path leave it empty, the path already fixing the
  // parent.
  std::string_view parent;
  // Null for a rule that runs whatever the account; otherwise asked anew for each matching node,
  // so it should stay cheap and change nothing.
  Gate gate;
  ElementRule rule;
  // Routing does not read these. They feed sharedRuleChecks alone, so a rule that starts or stops
  // raising an identifier needs its row changed by hand.
  CheckIds checks;
};

// Compares the account's period, not the dates of a case, with the first day of the month. For
// 2025 and 7, a period of 2025-07-01 passes and one of 2025-06-30 does not.
bool isFrom(const TFlk& flk, int year, int month) {
  return flk.SchetPeriod() >= dateOf(year, month, 1);
}

// Used as a gate by the NAZ and refused-service rows, and negated in careFormChecked.
bool isDispensary(const TFlk& flk) {
  return flk.hasFlag(TReesterFlag::rfDispSchet);
}

bool isOncology(const TFlk& flk) {
  return flk.hasFlag(TReesterFlag::rfOnk);
}

// Gate of the medical device and injection count rows, and one half of covidRulesApply.
bool isRegistryAccount(const TFlk& flk) {
  return flk.hasFlag(TReesterFlag::rfReesterSchet);
}

// A gate takes nothing but the check, so each starting date used in a table needs a small function
// of its own that fixes the year and month.
bool isFrom2024(const TFlk& flk) {
  return isFrom(flk, 2024, 1);
}

bool isFrom2025(const TFlk& flk) {
  return isFrom(flk, 2025, 1);
}

bool isOncologyFrom2024(const TFlk& flk) {
  return isOncology(flk) && isFrom2024(flk);
}

// The period binds both flags: an account with either one passes only from July 2025 on, and a
// later account with neither does not pass.
bool isOncologyOrHighTechFrom2025H2(const TFlk& flk) {
  return (isOncology(flk) || flk.hasFlag(TReesterFlag::rfVPM)) && isFrom(flk, 2025, 7);
}

// Both conditions are needed: version 320 without the registry account flag leaves the rules out,
// and so does version 319 with it.
bool covidRulesApply(const TFlk& flk) {
  return flk.Version() >= 320 && isRegistryAccount(flk);
}

// Dispensary accounts are left out whatever their period; the others are checked from April 2020,
// later than the general start of the element rules.
bool careFormChecked(const TFlk& flk) {
  return !isDispensary(flk) && isFrom(flk, 2020, 4);
}

// Rules of simple elements, tried in this order; every row whose trigger and gate hold runs.
constexpr auto kElementRules = std::to_array<RuleRow>({
    {"RSLT", "Z_SL", nullptr, &TFlk::ResultOutcomeRule,
     "003K.00.0330 003K.00.0340 003K.00.0350 003K.00.0360 003K.00.0450 003K.00.0460 003K.00.0470 "
     "003K.00.0480 006F.00.1110"},
    {"ISHOD", "Z_SL", nullptr, &TFlk::OutcomeResultRule,
     "006F.00.1120 006F.00.1130 006F.00.1140 006F.00.1240 006F.00.1250 006F.00.1260 006F.00.1270"},
    {"VPOLIS", "PACIENT", checksPatientFields, &TFlk::IdentityDocumentRules,
     "003F.00.0330 003F.00.0340 003F.00.1720 003F.00.1730 003F.00.1740 004F.00.0230 004F.00.0240"},
    {"DATE_1", "SL", nullptr, &TFlk::DispensaryAgeRule,
     "003K.00.0110 006F.00.1010 006F.00.1020 006F.00.1021"},
    {"DATE_Z_1", "Z_SL", nullptr, &TFlk::DocumentAgeRule, "003K.00.1020 003K.00.1021"},
    {"SANK_EKMP", "SCHET", nullptr, &TFlk::AccountSumRule, "003K.00.0170"},
    {"SANK_MEE", "SCHET", nullptr, &TFlk::AccountSumRule, "003K.00.0160"},
    {"SANK_MEK", "SCHET", nullptr, &TFlk::AccountSumRule, "003K.00.0150"},
    {"SUMMAV", "SCHET", nullptr, &TFlk::AccountSumRule, "003K.00.0130"},
    {"SUMMAP", "SCHET", nullptr, &TFlk::AccountSumRule, "003K.00.0120 003K.00.0140"},
    {"FOR_POM", "Z_SL", careFormChecked, &TFlk::CareFormRule,
     "006F.00.1280 006F.00.1290 006F.00.1300"},
    {"TARIF", "SL", nullptr, &TFlk::CaseTariffRule, "006F.00.0460"},
    {"TAL_D", "SL", nullptr, &TFlk::CouponDateRule, "002K.00.0700 002K.00.0710"},
    {"TAL_P", "SL", nullptr, &TFlk::PlannedDateRule, "002K.00.0720 002K.00.0730"},
    {"PRVS", "SL", nullptr, &TFlk::VmpSpecialityRule, "003K.00.0490"},
    {"TARIF", "USL", nullptr, &TFlk::ServiceTariffRule, "002K.00.0570"},
    {"DS1", "SL", nullptr, &TFlk::MainDiagnosisRepeatRule, "002K.00.0430"},
    {"DSCHET", "SCHET", nullptr, &TFlk::AccountDateRule, "002K.00.0200"},
    {"KD_Z", "Z_SL", nullptr, &TFlk::BedDaysRule, "003K.00.0440"},
    {"DET", "SL", nullptr, &TFlk::ChildSignRule, "006F.00.0397"},
    {"KOL_USL", "USL", nullptr, &TFlk::ServiceCountRule, "003F.00.2940"},
    {"TAL_NUM", "SL", nullptr, &TFlk::CouponNumberRule, "004F.00.0731"},
    {"LPU", "Z_SL", nullptr, &TFlk::CaseOrganisationRule, "006F.00.0040"},
    {"DATA", "ZGLV", nullptr, &TFlk::FileDateRule, "006F.00.0010"},
    {"/ZL_LIST/ZAP/Z_SL/SL/USL/DATE_IN", "", nullptr, &TFlk::ServiceStartRule, "006F.00.0550"},
    {"/ZL_LIST/ZAP/Z_SL/SL/USL/DATE_OUT", "", nullptr, &TFlk::ServiceEndRule, "006F.00.0560"},
    {"/ZL_LIST/ZAP/Z_SL/OS_SLUCH", "", nullptr, &TFlk::SpecialCaseAbsentRule, "003F.00.0480"},
    {"/ZL_LIST/ZAP/Z_SL/SL/DS_ONK", "", nullptr, &TFlk::OncoSuspicionResultRule, "006F.00.0350"},
    {"/ZL_LIST/ZAP/Z_SL/SL/NAZ/NAPR_MO", "", isDispensary, &TFlk::PrescriptionReferralRule,
     "003F.00.1340 003F.00.1360"},
    {"/ZL_LIST/ZAP/Z_SL/SL/NAZ/NAPR_DATE", "", isDispensary, &TFlk::PrescriptionReferralRule,
     "003F.00.1340 003F.00.1360"},
    {"/ZL_LIST/SCHET/PLAT", "", nullptr, &TFlk::PayerRule, "003F.00.0010"},
    {"/ZL_LIST/ZAP/PACIENT/SMO_OGRN", "", outsideRegistryRegion, &TFlk::InsurerRegistrationRule,
     "001F.00.0090"},
    {"/ZL_LIST/ZAP/Z_SL/DATE_Z_1", "", nullptr, &TFlk::CaseStartBirthRule, "006F.00.0680"},
    {"/ZL_LIST/ZAP/Z_SL/SL/ED_COL", "", nullptr, &TFlk::UnitsOfCareRule, "003K.00.0560"},
    {"/ZL_LIST/ZAP/Z_SL/SL/DS2", "", nullptr, &TFlk::PerinatalDiagnosisRule, "003K.00.0600"},
    {"/ZL_LIST/ZAP/Z_SL/SL/USL/PRVS", "", nullptr, &TFlk::ObstetricsSpecialityRule, "003K.00.0901"},
    {"/ZL_LIST/ZAP/Z_SL/SL/WEI", "", nullptr, &TFlk::BodyWeightRule, "003F.00.3130"},
    {"/ZL_LIST/ZAP/Z_SL/SL/USL/VID_VME", "", isRegistryAccount, &TFlk::MedicalDeviceRule,
     "003F.00.3230"},
    {"/ZL_LIST/ZAP/Z_SL/SL/USL/CODE_USL", "", isRegistryAccount, &TFlk::MedicalDeviceRule,
     "003F.00.3230"},
    {"/ZL_LIST/ZAP/Z_SL/SL/LEK_PR/LEK_DOSE/COL_INJ", "", isRegistryAccount,
     &TFlk::InjectionCountRule, "003F.00.3220"},
    {"/ZL_LIST/ZAP/PACIENT/NPOLIS", "", nullptr, &TFlk::PolicyMaskRule, "004F.00.0230"},
    {"/ZL_LIST/ZAP/Z_SL/SUMV", "", nullptr, &TFlk::CaseSumRule, "006F.00.0370"},
    {"/ZL_LIST/ZAP/Z_SL/SL/USL/MR_USL_N/PRVS", "", isDispensary, &TFlk::RefusedServiceRule,
     "003F.00.2963 003F.00.2973"},
    {"/ZL_LIST/ZAP/Z_SL/SL/USL/PRVS", "", isDispensary, &TFlk::RefusedServiceRule,
     "003F.00.2963 003F.00.2973"},
    {"/ZL_LIST/ZAP/Z_SL/SL/USL/MR_USL_N/CODE_MD", "", isDispensary, &TFlk::RefusedServiceRule,
     "003F.00.2963 003F.00.2973"},
    {"/ZL_LIST/ZAP/Z_SL/SL/USL/CODE_MD", "", isDispensary, &TFlk::RefusedServiceRule,
     "003F.00.2963 003F.00.2973"},
    {"/ZL_LIST/ZAP/Z_SL/SL/USL/MR_USL_N/CODE_MD", "", nullptr, &TFlk::DoctorCodeRule,
     "004F.00.1511"},
    {"/ZL_LIST/SCHET/CODE", "", nullptr, &TFlk::AccountCodeRule, "001F.08.1020"},
    {"/ZL_LIST/ZAP/PACIENT/ST_OKATO", "", nullptr, &TFlk::TerritoryRule, "001F.00.0070"},
    {"/ZL_LIST/ZGLV/FILENAME", "", nullptr, &TFlk::FileNamePeriodRule, "006F.00.0090"},
    {"/ZL_LIST/ZAP/PACIENT/NOVOR", "", nullptr, &TFlk::NewbornRules,
     "003F.00.1540 003F.00.1580 003F.00.1690 003F.00.1700"},
    {"/ZL_LIST/ZAP/Z_SL/VIDPOM", "", nullptr, &TFlk::HospitalCareKindRule, "006F.00.1230"},
    {"/ZL_LIST/ZAP/Z_SL/SL/DS2_N/PR_DS2_N", "", nullptr, &TFlk::AccompanyingDispensaryRule,
     "002F.00.0340"},
    {"/ZL_LIST/ZAP/Z_SL/VB_P", "", nullptr, &TFlk::TransferSignRule, "003F.00.0510"},
    {"/ZL_LIST/ZAP/Z_SL/SL/DS1", "", isOncology, &TFlk::OncologicalCaseRule, "003F.00.0062"},
    // from 2024
    {"/ZL_LIST/ZAP/Z_SL/SL/DS1", "", isOncologyFrom2024, &TFlk::BiomarkerRules,
     "002F.00.0561 002F.00.0562 002F.00.0563 002F.00.0564 002F.00.0565 002F.00.0566 "
     "002F.00.0567 002F.00.0568 002F.00.0569 002F.00.0570 002F.00.0571 002F.00.0572 002F.00.0573 "
     "002F.00.0574 002F.00.0575 002F.00.0576 002F.00.0577 002F.00.0578 002F.00.0579"},
    {"/ZL_LIST/ZAP/Z_SL/SL/KSG_KPG/K_ZP", "", isFrom2024, &TFlk::CoefficientRule, "002F.00.0465"},
    {"/ZL_LIST/ZAP/Z_SL/SL/ONK_SL/ONK_USL/LEK_PR/CODE_SH", "", isFrom2024,
     &TFlk::SupplementaryNumberRule, "003F.00.2665 003F.00.2666"},
    // from 2025
    {"/ZL_LIST/ZAP/PACIENT/SOC", "", isFrom2025, &TFlk::SocialCategoryRule, "002F.00.0145"},
    {"/ZL_LIST/ZAP/Z_SL/SL/ONK_SL/ONK_USL/LEK_PR/CODE_SH", "", isFrom2025,
     &TFlk::InjectionDetailsRule,
     "003F.00.2683 003F.00.2684 003F.00.2685 003F.00.2686 003F.00.2687 003F.00.2688"},
    {"/ZL_LIST/ZAP/Z_SL/SL/ONK_SL/ONK_USL/LEK_PR/INJ/DATE_INJ", "", isFrom2025,
     &TFlk::InjectedAmountsRule, "001F.08.1060 003F.09.0210 006F.00.0611 006F.00.0621"},
    {"/ZL_LIST/ZAP/Z_SL/SL/DS1", "", isOncologyOrHighTechFrom2025H2, &TFlk::StageTnmRules,
     "003F.00.0971 003F.00.0981 003F.00.0991 003F.00.1001 003F.00.1011"},
});

// Rules of walked blocks, by the block's full path.
constexpr auto kBlockRules = std::to_array<RuleRow>({
    {"/ZL_LIST/ZAP/Z_SL", "", nullptr, &TFlk::CaseSpanRule, "001F.07.0060 001F.07.0065"},
    {"/ZL_LIST/ZAP/Z_SL", "", nullptr, &TFlk::SpecialCaseRequiredRule, "003F.00.0460"},
    {"/ZL_LIST/ZAP/Z_SL/SL", "", nullptr, &TFlk::NewbornWeightRule,
     "002F.00.0140 002F.00.0150 003K.00.1010"},
    {"/ZL_LIST/ZAP/Z_SL/SL", "", nullptr, &TFlk::DiagnosisOverlapRule, "002K.00.0430"},
    {"/ZL_LIST/ZAP/Z_SL/SL", "", nullptr, &TFlk::VisitPurposeRequiredRule, "003F.00.0660"},
    {"/ZL_LIST/ZAP/Z_SL/SL", "", covidRulesApply, &TFlk::CovidRules, "003F.00.3131 003F.00.3141"},
    {"/ZL_LIST/SCHET", "", nullptr, &TFlk::PayerBlockRule, "003F.00.0010"},
    {"/ZL_LIST/ZAP/PACIENT", "", nullptr, &TFlk::PolicyInsurerRules,
     "003F.00.0080 003F.00.0130 003F.00.0150"},
});

// Element rules apply to accounts from this period on.
constexpr platform::DateTime kElementRulesFrom = dateOf(2019, 11, 1);

// "/ZL_LIST/SCHET/PLAT" gives "PLAT", while a bare "RSLT" has no slash and is returned whole. The
// view points into the trigger's own text.
std::string_view lastName(std::string_view trigger) {
  const auto slash = trigger.rfind('/');
  return slash == std::string_view::npos ? trigger : trigger.substr(slash + 1);
}

// The leading slash alone picks the kind of test. The parent tells apart rows that share a bare
// name, such as the two for TARIF, under SL and under USL.
bool triggers(const RuleRow& row, const PathPattern& path, xml::Node node) {
  return row.trigger.starts_with('/') ? path.matches(node) : isIn(node, row.trigger, row.parent);
}

// Row numbers by element name, so that an element only looks at the rows that may concern it.
template <std::size_t N>
class RuleIndex {
 public:
  // Row numbers are added in rising order, so each name's list keeps the order of the table. Bare
  // names get a pattern too, though triggers does not use it, because paths_ must stay aligned
  // with the rows: number i means the same row in both.
  explicit RuleIndex(const std::array<RuleRow, N>& rows) : rows_(rows) {
    for (std::size_t i = 0; i < N; ++i) {
      byName_[lastName(rows[i].trigger)].push_back(i);
      paths_.emplace_back(rows[i].trigger);
    }
  }

  // The name lookup only narrows the choice. An element of the same name in another place still
  // gets the list, and triggers turns its rows down.
  void run(TFlk& flk, xml::Node node) const {
    const auto* found = byName_.find(flk.nameKeyOf(node));
    if (found == nullptr) {
      return;
    }
    // No row ends the loop. For /ZL_LIST/ZAP/Z_SL/SL/DS1 in an oncology account of August 2025,
    // four rules run in turn: MainDiagnosisRepeatRule, OncologicalCaseRule, BiomarkerRules and
    // StageTnmRules. In one of August 2023 only the first two do.
    for (const std::size_t i : *found) {
      const RuleRow& row = rows_[i];
      // The place is tested before the gate, so a gate is asked only for a node its row concerns;
      // the null test must come before the call.
      if (triggers(row, paths_[i], node) && (row.gate == nullptr || row.gate(flk))) {
        (flk.*row.rule)(node);
      }
    }
  }

 private:
  // A reference, not a copy: the array must outlive the index, which holds for the two constant
  // tables of this namespace.
  const std::array<RuleRow, N>& rows_;
  NameIndex<std::vector<std::size_t>> byName_;
  std::vector<PathPattern> paths_;  // each row's trigger, split once
};

}  // namespace

// Nothing runs for an account period before November 2019, whatever a row's own gate says; the
// gates can only narrow this further.
void TFlk::RunElementRules(xml::Node element) {
  // An element without a value is an absent one to these rules: its emptiness is the value
  // check's finding, and a rule reading it as a value would report what is not there.
  if (schetPeriod_ < kElementRulesFrom || !isFilled(element)) {
    return;
  }
  // Built at the first call that gets this far and shared by all checks after it. The language
  // makes that first building thread-safe, and run changes nothing in the index, so the state of a
  // check stays in the TFlk passed in.
  static const RuleIndex index(kElementRules);
  index.run(*this, element);
}

// Unlike the element rules, these have no starting period and no test for a value, so a block rule
// must cope with an empty block and older accounts itself, or be given a gate.
void TFlk::RunBlockRules(xml::Node block) {
  static const RuleIndex index(kBlockRules);
  index.run(*this, block);
}

// Gates are not asked, so identifiers of rules that would not run for a given account are
// included. One named by several rows, such as 002K.00.0430 in both tables, is kept once.
RaisedChecks sharedRuleChecks() {
  RaisedChecks checks;
  checks.addTable(kElementRules);
  checks.addTable(kBlockRules);
  return checks;
}

}  // namespace flk::logic
