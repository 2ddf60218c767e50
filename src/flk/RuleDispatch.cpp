/*
 * Routes each walked element or block to the shared rules that concern it. Two constant tables
 * pair a trigger and an optional gate with a TFlk method, and a RuleIndex over each table groups
 * the rows by the last name in their trigger. For a node, the index takes the rows of its name,
 * tests its place in the document and then the gate, and calls the rule on the same TFlk. Gates
 * read the file type, region, flags, period and version at that moment, so this state must be set
 * before the walk.
 */
#include <array>
#include <string_view>
#include <vector>

#include "flk/Dates.h"
#include "flk/Flk.h"
#include "flk/NameIndex.h"
#include "flk/XmlPath.h"

// Routing of the shared rules: which rule runs for which element or block, under which gate.
namespace flk::logic {
namespace {

using Gate = bool (*)(const TFlk&);
using ElementRule = void (TFlk::*)(xml::Node);

// Used by the VPOLIS row alone: for file type 16 this table does not start IdentityDocumentRules.
bool checksPatientFields(const TFlk& flk) {
  return flk.FileType() != 16;
}

// Region code 9 skips InsurerRegistrationRule; the 0 that InitVars sets passes.
bool outsideRegistryRegion(const TFlk& flk) {
  return flk.RegionCode() != 9;
}

// A trigger is an element name with its parent's name, or a full path beginning with "/".
struct RuleRow {
  std::string_view trigger;
  // Empty for a path trigger, since the path already fixes the parent.
  std::string_view parent;
  // Null means the rule has no condition.
  Gate gate;
  ElementRule rule;
};

// The first day of the month is included: for 2025 and 7, a period of 2025-07-01 passes and
// 2025-06-01 does not.
bool isFrom(const TFlk& flk, int year, int month) {
  return flk.SchetPeriod() >= dateOf(year, month, 1);
}

bool isDispensary(const TFlk& flk) {
  return flk.hasFlag(TReesterFlag::rfDispSchet);
}

bool isOncology(const TFlk& flk) {
  return flk.hasFlag(TReesterFlag::rfOnk);
}

bool isRegistryAccount(const TFlk& flk) {
  return flk.hasFlag(TReesterFlag::rfReesterSchet);
}

bool isFrom2024(const TFlk& flk) {
  return isFrom(flk, 2024, 1);
}

bool isFrom2025(const TFlk& flk) {
  return isFrom(flk, 2025, 1);
}

bool isOncologyFrom2024(const TFlk& flk) {
  return isOncology(flk) && isFrom2024(flk);
}

// Either flag will do, but the date binds both: an rfVPM file for June 2025 does not run
// StageTnmRules, one for July 2025 does.
bool isOncologyOrHighTechFrom2025H2(const TFlk& flk) {
  return (isOncology(flk) || flk.hasFlag(TReesterFlag::rfVPM)) && isFrom(flk, 2025, 7);
}

// Both conditions are needed: version 313 fails even with rfReesterSchet, and 320 fails without
// it.
bool covidRulesApply(const TFlk& flk) {
  return flk.Version() >= 320 && isRegistryAccount(flk);
}

// Files with rfDispSchet skip CareFormRule in every period; the others start with 2020-04-01.
bool careFormChecked(const TFlk& flk) {
  return !isDispensary(flk) && isFrom(flk, 2020, 4);
}

// Rules of simple elements, tried in this order; every row whose trigger and gate hold runs.
constexpr auto kElementRules = std::to_array<RuleRow>({
    {"RSLT", "Z_SL", nullptr, &TFlk::ResultOutcomeRule},
    {"ISHOD", "Z_SL", nullptr, &TFlk::OutcomeResultRule},
    {"VPOLIS", "PACIENT", checksPatientFields, &TFlk::IdentityDocumentRules},
    {"DATE_1", "SL", nullptr, &TFlk::DispensaryAgeRule},
    {"DATE_Z_1", "Z_SL", nullptr, &TFlk::DocumentAgeRule},
    {"SANK_EKMP", "SCHET", nullptr, &TFlk::AccountSumRule},
    {"SANK_MEE", "SCHET", nullptr, &TFlk::AccountSumRule},
    {"SANK_MEK", "SCHET", nullptr, &TFlk::AccountSumRule},
    {"SUMMAV", "SCHET", nullptr, &TFlk::AccountSumRule},
    {"SUMMAP", "SCHET", nullptr, &TFlk::AccountSumRule},
    {"FOR_POM", "Z_SL", careFormChecked, &TFlk::CareFormRule},
    {"TARIF", "SL", nullptr, &TFlk::CaseTariffRule},
    {"TAL_D", "SL", nullptr, &TFlk::CouponDateRule},
    {"TAL_P", "SL", nullptr, &TFlk::PlannedDateRule},
    {"PRVS", "SL", nullptr, &TFlk::VmpSpecialityRule},
    {"TARIF", "USL", nullptr, &TFlk::ServiceTariffRule},
    {"DS1", "SL", nullptr, &TFlk::MainDiagnosisRepeatRule},
    {"DSCHET", "SCHET", nullptr, &TFlk::AccountDateRule},
    {"KD_Z", "Z_SL", nullptr, &TFlk::BedDaysRule},
    {"DET", "SL", nullptr, &TFlk::ChildSignRule},
    {"KOL_USL", "USL", nullptr, &TFlk::ServiceCountRule},
    {"TAL_NUM", "SL", nullptr, &TFlk::CouponNumberRule},
    {"LPU", "Z_SL", nullptr, &TFlk::CaseOrganisationRule},
    {"DATA", "ZGLV", nullptr, &TFlk::FileDateRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/USL/DATE_IN", "", nullptr, &TFlk::ServiceStartRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/USL/DATE_OUT", "", nullptr, &TFlk::ServiceEndRule},
    {"/ZL_LIST/ZAP/Z_SL/OS_SLUCH", "", nullptr, &TFlk::SpecialCaseAbsentRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/DS_ONK", "", nullptr, &TFlk::OncoSuspicionResultRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/NAZ/NAPR_MO", "", isDispensary, &TFlk::PrescriptionReferralRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/NAZ/NAPR_DATE", "", isDispensary, &TFlk::PrescriptionReferralRule},
    {"/ZL_LIST/SCHET/PLAT", "", nullptr, &TFlk::PayerRule},
    {"/ZL_LIST/ZAP/PACIENT/SMO_OGRN", "", outsideRegistryRegion, &TFlk::InsurerRegistrationRule},
    {"/ZL_LIST/ZAP/Z_SL/DATE_Z_1", "", nullptr, &TFlk::CaseStartBirthRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/ED_COL", "", nullptr, &TFlk::UnitsOfCareRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/DS2", "", nullptr, &TFlk::PerinatalDiagnosisRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/USL/PRVS", "", nullptr, &TFlk::ObstetricsSpecialityRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/WEI", "", nullptr, &TFlk::BodyWeightRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/USL/VID_VME", "", isRegistryAccount, &TFlk::MedicalDeviceRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/USL/CODE_USL", "", isRegistryAccount, &TFlk::MedicalDeviceRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/LEK_PR/LEK_DOSE/COL_INJ", "", isRegistryAccount,
     &TFlk::InjectionCountRule},
    {"/ZL_LIST/ZAP/PACIENT/NPOLIS", "", nullptr, &TFlk::PolicyMaskRule},
    {"/ZL_LIST/ZAP/Z_SL/SUMV", "", nullptr, &TFlk::CaseSumRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/USL/MR_USL_N/PRVS", "", isDispensary, &TFlk::RefusedServiceRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/USL/PRVS", "", isDispensary, &TFlk::RefusedServiceRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/USL/MR_USL_N/CODE_MD", "", isDispensary, &TFlk::RefusedServiceRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/USL/CODE_MD", "", isDispensary, &TFlk::RefusedServiceRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/USL/MR_USL_N/CODE_MD", "", nullptr, &TFlk::DoctorCodeRule},
    {"/ZL_LIST/SCHET/CODE", "", nullptr, &TFlk::AccountCodeRule},
    {"/ZL_LIST/ZAP/PACIENT/ST_OKATO", "", nullptr, &TFlk::TerritoryRule},
    {"/ZL_LIST/ZGLV/FILENAME", "", nullptr, &TFlk::FileNamePeriodRule},
    {"/ZL_LIST/ZAP/PACIENT/NOVOR", "", nullptr, &TFlk::NewbornRules},
    {"/ZL_LIST/ZAP/Z_SL/VIDPOM", "", nullptr, &TFlk::HospitalCareKindRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/DS2_N/PR_DS2_N", "", nullptr, &TFlk::AccompanyingDispensaryRule},
    {"/ZL_LIST/ZAP/Z_SL/VB_P", "", nullptr, &TFlk::TransferSignRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/DS1", "", isOncology, &TFlk::OncologicalCaseRule},
    // from 2024
    {"/ZL_LIST/ZAP/Z_SL/SL/DS1", "", isOncologyFrom2024, &TFlk::BiomarkerRules},
    {"/ZL_LIST/ZAP/Z_SL/SL/KSG_KPG/K_ZP", "", isFrom2024, &TFlk::CoefficientRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/ONK_SL/ONK_USL/LEK_PR/CODE_SH", "", isFrom2024,
     &TFlk::SupplementaryNumberRule},
    // from 2025
    {"/ZL_LIST/ZAP/PACIENT/SOC", "", isFrom2025, &TFlk::SocialCategoryRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/ONK_SL/ONK_USL/LEK_PR/CODE_SH", "", isFrom2025,
     &TFlk::InjectionDetailsRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/ONK_SL/ONK_USL/LEK_PR/INJ/DATE_INJ", "", isFrom2025,
     &TFlk::InjectedAmountsRule},
    {"/ZL_LIST/ZAP/Z_SL/SL/DS1", "", isOncologyOrHighTechFrom2025H2, &TFlk::StageTnmRules},
});

// Rules of walked blocks, by the block's full path.
constexpr auto kBlockRules = std::to_array<RuleRow>({
    {"/ZL_LIST/ZAP/Z_SL", "", nullptr, &TFlk::CaseSpanRule},
    {"/ZL_LIST/ZAP/Z_SL", "", nullptr, &TFlk::SpecialCaseRequiredRule},
    {"/ZL_LIST/ZAP/Z_SL/SL", "", nullptr, &TFlk::NewbornWeightRule},
    {"/ZL_LIST/ZAP/Z_SL/SL", "", nullptr, &TFlk::DiagnosisOverlapRule},
    {"/ZL_LIST/ZAP/Z_SL/SL", "", nullptr, &TFlk::VisitPurposeRequiredRule},
    {"/ZL_LIST/ZAP/Z_SL/SL", "", covidRulesApply, &TFlk::CovidRules},
    {"/ZL_LIST/SCHET", "", nullptr, &TFlk::PayerBlockRule},
    {"/ZL_LIST/ZAP/PACIENT", "", nullptr, &TFlk::PolicyInsurerRules},
});

// Element rules apply to accounts from this period on.
constexpr platform::DateTime kElementRulesFrom = dateOf(2019, 11, 1);

// Gives the name a row is indexed under: "/ZL_LIST/ZAP/Z_SL/SL/DS1" becomes "DS1", and a plain
// "DS1" has no slash and stays whole. The result is a view into the trigger, so the trigger's text
// must outlive it.
std::string_view lastName(std::string_view trigger) {
  const auto slash = trigger.rfind('/');
  return slash == std::string_view::npos ? trigger : trigger.substr(slash + 1);
}

bool triggers(const RuleRow& row, xml::Node node) {
  // The leading slash alone tells the two forms apart; a path written without it would be taken
  // for an element name.
  return row.trigger.starts_with('/') ? isAtPath(node, row.trigger)
                                      : isIn(node, row.trigger, row.parent);
}

// Row numbers by element name, so that an element only looks at the rows that may concern it.
template <std::size_t N>
class RuleIndex {
 public:
  // Keeps a reference to the rows and no copy, so the array must outlive the index; both tables
  // are constants at namespace scope.
  explicit RuleIndex(const std::array<RuleRow, N>& rows) : rows_(rows) {
    for (std::size_t i = 0; i < N; ++i) {
      // Row numbers go in ascending, which keeps rows that share a name in table order when run
      // goes through them.
      byName_[lastName(rows[i].trigger)].push_back(i);
    }
  }

  void run(TFlk& flk, xml::Node node) const {
    const auto* found = byName_.find(node.name());
    if (found == nullptr) {
      return;
    }
    // There is no stop after a hit. The DS1 of an SL with rfOnk and the period 2024-03-01 runs
    // MainDiagnosisRepeatRule, OncologicalCaseRule and BiomarkerRules in that order; StageTnmRules
    // joins them from 2025-07-01.
    for (const std::size_t i : *found) {
      const RuleRow& row = rows_[i];
      // The name only narrows the choice: PRVS has rows for SL, USL and MR_USL_N, so the place is
      // tested too. The null test must stand before the gate call.
      if (triggers(row, node) && (row.gate == nullptr || row.gate(flk))) {
        (flk.*row.rule)(node);
      }
    }
  }

 private:
  const std::array<RuleRow, N>& rows_;
  NameIndex<std::vector<std::size_t>> byName_;
};

}  // namespace

void TFlk::RunElementRules(xml::Node element) {
  if (schetPeriod_ < kElementRulesFrom) {
    return;
  }
  // Built on the first call and then shared by all TFlk objects. It holds no state of a file; that
  // comes in through the arguments of run. C++ guards the initialisation of a local static against
  // concurrent first calls.
  static const RuleIndex index(kElementRules);
  index.run(*this, element);
}

void TFlk::RunBlockRules(xml::Node block) {
  // A separate index, so a block's name is never looked up among the element rows. In this table
  // only CovidRules has a gate; the other rows depend on the path alone.
  static const RuleIndex index(kBlockRules);
  index.run(*this, block);
}

}  // namespace flk::logic
