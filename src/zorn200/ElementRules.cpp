/*
 * Runs the rules for one element of a main registry file from a table of steps.
 * CheckCurrentElementRules builds an index over that table once, then for each element fetches the
 * step numbers filed under its name and runs the steps whose value, place and gate fit. The steps
 * communicate through fields of the TFlkZorn200 object, so their order in the table matters:
 * captureCurrent comes first and RunElementRules last. addElementStepChecks reads the same table
 * to report which check identifiers the steps can raise.
 */
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "logic/Filled.h"
#include "logic/NameIndex.h"
#include "logic/XmlPath.h"
#include "zorn200/FlkZorn200.h"

// The element rules of the current registry format: one table of steps, run in order for every
// simple element of a main registry file.
namespace flk::zorn200 {

// A trigger is an element name with its parent's name (an empty parent: any parent), a full path
// beginning with "/", or empty for every element (an empty trigger with a parent: every child of
// that parent); checks are the federal check identifiers the rule raises.
struct TFlkZorn200::ElementStep {
  std::string_view trigger;
  std::string_view parent;
  // Null means the step has no condition. The gate is asked anew for each element, so it sees the
  // kind, version and flags of the file being checked, although the index is built once.
  bool (*gate)(const TFlkZorn200&);
  void (TFlkZorn200::*rule)(xml::Node);
  logic::CheckIds checks;

  // Steps that keep the walk's running state (and the patient it reads) run for every element;
  // the rules take an element without a value as absent and pass it by.
  bool keepsState() const {
    // A new rule that stores running state has to be listed here. Otherwise an element without a
    // value would skip it, and the state left by an earlier element would stay in force.
    return rule == &TFlkZorn200::captureCurrent || rule == &TFlkZorn200::patientInPersonalFile ||
           rule == &TFlkZorn200::capturePaymentSign;
  }
};
namespace {

using logic::TReesterFlag;

using ElementStep = TFlkZorn200::ElementStep;

// Gives the name a step is filed under: "/ZL_LIST/ZAP/Z_SL/SL/DS1" yields "DS1", a plain "DS1" is
// returned as it is, and an empty trigger stays empty.
std::string_view lastName(std::string_view trigger) {
  const auto slash = trigger.rfind('/');
  return slash == std::string_view::npos ? trigger : trigger.substr(slash + 1);
}

// Decides by place only. A trigger with a full path is settled by its pattern, and the step's
// parent field is not read for it.
bool triggers(const ElementStep& step, const logic::PathPattern& path, xml::Node element) {
  if (step.trigger.starts_with('/')) {
    return path.matches(element);
  }
  // The element's own name is not compared here, because the index has already selected the step
  // by name. A caller that bypasses the index would have to test it.
  return step.parent.empty() || logic::hasName(element.parent(), step.parent);
}

// Step numbers by element name; the steps for every element keep their place among them.
class StepIndex {
 public:
  // Works in two passes. All names must be known before numbers are handed out, or a name first
  // met late in the table would miss the every-element steps that stand above it. Numbers are
  // appended in ascending order, so each list keeps the order of the table.
  explicit StepIndex(std::span<const ElementStep> steps) : steps_(steps) {
    for (const ElementStep& step : steps) {
      if (!step.trigger.empty()) {
        byName_[lastName(step.trigger)];
      }
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
      // Every step gets an entry, even one without a path, so that paths_[i] and steps_[i] always
      // belong together.
      paths_.emplace_back(steps[i].trigger);
      const std::string_view name = lastName(steps[i].trigger);
      if (name.empty()) {
        // Kept for elements whose name no step mentions; they still get the every-element steps.
        everyElement_.push_back(i);
      }
      byName_.forEach([&](std::string_view key, std::vector<std::size_t>& list) {
        // For FOR_POM this collects step 0 (captureCurrent), step 1 (its own), step 3
        // (ElementConsistencyRules) and the last step, RunElementRules.
        if (name.empty() || name == key) {
          list.push_back(i);
        }
      });
    }
  }

  void run(TFlkZorn200& flk, xml::Node element) const {
    const auto* found = byName_.find(flk.nameKeyOf(element));
    const bool filled = logic::isFilled(element);
    for (const std::size_t i : found == nullptr ? everyElement_ : *found) {
      const ElementStep& step = steps_[i];
      // The conditions are tested just before each rule, not for the whole list in advance, so a
      // gate sees what the steps before it have changed.
      if ((filled || step.keepsState()) && triggers(step, paths_[i], element) &&
          (step.gate == nullptr || step.gate(flk))) {
        (flk.*step.rule)(element);
      }
    }
  }

 private:
  // Only a view: the table must outlive the index, which holds because currentElementSteps returns
  // static storage.
  std::span<const ElementStep> steps_;
  logic::NameIndex<std::vector<std::size_t>> byName_;
  std::vector<std::size_t> everyElement_;
  std::vector<logic::PathPattern> paths_;  // each step's trigger, split once
};

bool insurerKind(const TFlkZorn200& flk) {
  return isInsurerKind(flk.FileType());
}
// Version 312, which ExecuteFLK sets for 310 files from November 2019 on, passes; 310 itself does
// not.
bool versionAbove311(const TFlkZorn200& flk) {
  return flk.Version() > 311;
}
bool notDispensaryKind(const TFlkZorn200& flk) {
  return flk.FileType() != fkDispFromMo && flk.FileType() != fkDispFromSmo;
}
bool mainRegistryKind(const TFlkZorn200& flk) {
  return flk.FileType() == fkHFromMo || flk.FileType() == fkHFromSmo;
}
bool accountRegistry(const TFlkZorn200& flk) {
  return flk.hasFlag(TReesterFlag::rfReesterSchet);
}
bool dispensaryRegistry(const TFlkZorn200& flk) {
  return flk.hasFlag(TReesterFlag::rfDispSchet);
}
bool notDispensaryRegistry(const TFlkZorn200& flk) {
  return !flk.hasFlag(TReesterFlag::rfDispSchet);
}
// Closed for version 310 and below. Above that, it closes only when both conditions hold: a
// dispensary registry and a disabled dsOnkDisp. A dispensary registry with that check enabled
// still gets the rule.
bool oncoPresenceChecked(const TFlkZorn200& flk) {
  return flk.Version() > 310 && !(flk.hasFlag(TReesterFlag::rfDispSchet) &&
                                  flk.isDisabled(logic::TDisabledCheck::dsOnkDisp));
}
// Opens from version 310 on, one step earlier than oncoPresenceChecked; either of the two flags is
// enough to close it.
bool outsideOncologyRegistries(const TFlkZorn200& flk) {
  return flk.Version() > 309 && !flk.hasFlag(TReesterFlag::rfVPM) &&
         !flk.hasFlag(TReesterFlag::rfOnk);
}
bool organisation090008(const TFlkZorn200& flk) {
  return flk.CODE_MO() == "090008";
}

}  // namespace

// The position of a row is its step number and its turn. PROFIL inside SL, for example, meets
// ambulanceCaseProfileRule, then tariffGroupRequiredRule if the gate lets it, then
// rehabilitationSignRule. Moving a row can therefore change which state a rule finds.
std::span<const TFlkZorn200::ElementStep> TFlkZorn200::currentElementSteps() {
  static constexpr auto kSteps = std::to_array<ElementStep>({
      // Running state, referrals and the consistency of each element with its neighbours.
      {"", "", nullptr, &TFlkZorn200::captureCurrent, ""},
      {"FOR_POM", "Z_SL", nullptr, &TFlkZorn200::ReferralMoRule, ""},
      {"NPR_MO", "Z_SL", versionAbove311, &TFlkZorn200::ReferralDateRule, ""},
      {"", "", nullptr, &TFlkZorn200::ElementConsistencyRules,
       "001F.62.0250 001F.62.0260 004F.00.0750 006F.00.0311 006F.00.0520 006F.00.0530 006F.00.0580 "
       "006F.00.0590 006F.00.0600 006F.62.0010"},
      // Record, case and patient.
      {"ID_PAC", "PACIENT", nullptr, &TFlkZorn200::patientInPersonalFile, ""},
      {"IDCASE", "Z_SL", nullptr, &TFlkZorn200::registerCaseNumber, ""},
      {"OPLATA", "Z_SL", insurerKind, &TFlkZorn200::capturePaymentSign, ""},
      {"N_ZAP", "ZAP", nullptr, &TFlkZorn200::registerRecordNumber, ""},
      {"SMO", "PACIENT", nullptr, &TFlkZorn200::patientInsurerRule, ""},
      {"FILENAME", "ZGLV", nullptr, &TFlkZorn200::fileNameRule, ""},
      {"SANK_IT", "Z_SL", nullptr, &TFlkZorn200::sanctionTotalRule, ""},
      {"USL_OK", "", notDispensaryKind, &TFlkZorn200::resultConditionsRule, ""},
      {"RSLT", "", notDispensaryKind, &TFlkZorn200::resultConditionsRule, ""},
      {"SUMV", "", mainRegistryKind, &TFlkZorn200::perCapitaSumRule, ""},
      {"NOVOR", "PACIENT", nullptr, &TFlkZorn200::newbornSignRule, ""},
      // Case.
      {"TAL_D", "SL", nullptr, &TFlkZorn200::couponDateRule, ""},
      {"PROFIL", "SL", nullptr, &TFlkZorn200::ambulanceCaseProfileRule, ""},
      {"PROFIL", "USL", nullptr, &TFlkZorn200::ambulanceServiceProfileRule, ""},
      {"DET", "SL", nullptr, &TFlkZorn200::childProfileRule, ""},
      {"PROFIL", "SL", accountRegistry, &TFlkZorn200::tariffGroupRequiredRule, ""},
      {"DS1", "SL", oncoPresenceChecked, &TFlkZorn200::oncoPresenceRules, ""},
      {"P_CEL", "SL", nullptr, &TFlkZorn200::dispensaryObservationRule, ""},
      {"DISP", "SCHET", nullptr, &TFlkZorn200::DispFileNameRule, ""},
      {"DS1", "SL", outsideOncologyRegistries, &TFlkZorn200::OncoDiagnosisRegistryRule,
       "002F.00.0260"},
      {"/ZL_LIST/ZAP/Z_SL/SL/ONK_SL/ONK_USL/LEK_PR/CODE_SH", "", nullptr,
       &TFlkZorn200::DrugSchemeRules, "002F.00.0431"},
      {"IDSP", "Z_SL", nullptr, &TFlkZorn200::dentalUnitRules, ""},
      {"SUMV", "Z_SL", nullptr, &TFlkZorn200::zeroCaseCostRule, ""},
      {"SUM_M", "SL", nullptr, &TFlkZorn200::zeroCaseCostRule, ""},
      {"IDSP", "Z_SL", versionAbove311, &TFlkZorn200::polyclinicVisitRule, ""},
      {"PROFIL_K", "SL", versionAbove311, &TFlkZorn200::bedProfileRule, ""},
      // Services, departments, rehabilitation, diagnoses and staff.
      {"CODE_USL", "USL", nullptr, &TFlkZorn200::dispensaryServiceGoalRule, ""},
      {"/ZL_LIST/ZAP/Z_SL/SL/LPU_1", "", nullptr, &TFlkZorn200::departmentCodeRule, "003F.09.0080"},
      {"/ZL_LIST/ZAP/Z_SL/SL/DS1", "", nullptr, &TFlkZorn200::emergencyDiagnosisRule,
       "003F.09.0020"},
      {"/ZL_LIST/ZGLV/FILENAME", "", nullptr, &TFlkZorn200::fileNameRule, ""},
      {"/ZL_LIST/ZGLV/FILENAME", "", nullptr, &TFlkZorn200::FileNamePeriodRule, "006F.00.0090"},
      {"/ZL_LIST/ZAP/Z_SL/SL/USL/CODE_USL", "", nullptr, &TFlkZorn200::rehabilitationServiceRule,
       "003F.09.0040"},
      {"/ZL_LIST/ZAP/Z_SL/SL/KSG_KPG/N_KSG", "", nullptr,
       &TFlkZorn200::rehabilitationTariffGroupRule, "003F.09.0050"},
      {"/ZL_LIST/ZAP/Z_SL/SL/REAB", "", nullptr, &TFlkZorn200::rehabilitationProfileRule,
       "003F.09.0060"},
      {"/ZL_LIST/ZAP/Z_SL/SL/REAB", "", nullptr, &TFlkZorn200::rehabilitationDurationRules,
       "003F.09.0160 003F.09.0170"},
      {"/ZL_LIST/ZAP/Z_SL/SL/PROFIL", "", nullptr, &TFlkZorn200::rehabilitationSignRule,
       "003F.09.0060"},
      {"/ZL_LIST/ZAP/Z_SL/SL/USL/CODE_USL", "", notDispensaryRegistry,
       &TFlkZorn200::dispensaryOnlyServiceRule, "003F.09.0070"},
      {"/ZL_LIST/ZAP/Z_SL/SL/DS1", "", nullptr, &TFlkZorn200::healthyDiagnosisRules,
       "003F.09.0110 003F.09.0120 003F.09.0130 003F.09.0140"},
      {"/ZL_LIST/ZAP/Z_SL/SL/USL/CODE_USL", "", dispensaryRegistry, &TFlkZorn200::mobileBrigadeRule,
       "003F.09.0190"},
      {"/ZL_LIST/ZAP/Z_SL/SL/USL/CODE_MD", "", notDispensaryRegistry, &TFlkZorn200::staffRule, ""},
      {"/ZL_LIST/ZAP/Z_SL/SL/DATE_2", "", organisation090008, &TFlkZorn200::adultAgeRule,
       "003F.09.0200"},
      // The shared element rules.
      {"", "", nullptr, &TFlkZorn200::RunElementRules, ""},
  });
  return kSteps;
}

// The index is shared by all checkers and is not changed after the first call; whatever belongs to
// a single run lives in the object passed to run.
void TFlkZorn200::CheckCurrentElementRules(xml::Node element) {
  static const StepIndex index(currentElementSteps());
  index.run(*this, element);
}

// Using the table that drives the walk keeps the reported identifiers in step with it: a new row
// needs no second list.
void TFlkZorn200::addElementStepChecks(logic::RaisedChecks& checks) {
  checks.addTable(currentElementSteps());
}

// Any text other than exactly "1" clears the sign, and so does an element without a value, since
// this step is one of those that keep state. CheckElement also clears it once a Z_SL is finished.
void TFlkZorn200::capturePaymentSign(xml::Node element) {
  isSluchOpl_ = xml::text(element) == "1";
}

}  // namespace flk::zorn200
