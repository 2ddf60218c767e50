#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "base/JournalCode.h"
#include "base/LogicalControl.h"
#include "logic/AccountSums.h"
#include "logic/ElementTable.h"
#include "logic/FlkTypes.h"
#include "logic/PatInfo.h"
#include "logic/PendingPersonalTable.h"
#include "logic/PersonalTable.h"
#include "logic/Region.h"
#include "logic/RegistryFileKind.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "xml/Xml.h"

namespace flk::nsi {
class TNsiPak;
}

namespace flk::logic {

// The logical control of one registry XML file. It holds the state every rule shares, the rule
// dispatch and the account rules; a concrete class walks the document and turns AddError into
// journal rows. Rules report and return; they never change the document.
class TFlk : public base::LogicalControl {
 public:
  TFlk(std::string filename, const PersonalTable* LTable, nsi::TNsiPak* NsiPak,
       TCallbFlkProgress ACallback);
  ~TFlk() override;
  TFlk(const TFlk&) = delete;
  TFlk& operator=(const TFlk&) = delete;

  // Operations a concrete class fills.
  virtual void SetReester(const std::string& value) = 0;
  virtual std::string Reester() const = 0;
  virtual void SetLogerMode(TLogerMode value) = 0;
  virtual TLogerMode LogerMode() const = 0;
  virtual void SetFileType(RegistryFileKind value) = 0;
  virtual RegistryFileKind FileType() const = 0;
  virtual void SetCODE_MO(const std::string& value) = 0;
  virtual const std::string& CODE_MO() const = 0;
  virtual void SetPaused(bool value) = 0;
  virtual bool Paused() const = 0;
  // Sets the format version from the account period; run whenever SchetPeriod is written.
  virtual void SetPeriodVersion(platform::DateTime period) = 0;
  // The whole check; true when no error was reported.
  virtual bool ExecuteFLK() = 0;
  virtual std::string GetProgress() const = 0;
  virtual RegistryFileKind ReturnFileType(const std::string& name) const = 0;
  // Reports one violation: the complete message, the journal code and the federal check
  // identifier (or empty), attributed to CurrentNode.
  virtual void AddError(const std::string& msg, base::JournalCode code,
                        const std::string& ACodest) = 0;
  virtual std::string ReturnSLCheckSum(xml::Node ANode) const = 0;

  void BreakFLK() override { isBreak_ = true; }

  // Sets the format version from the version text of the file header.
  void SetVersion(const std::string& AVersionStr);
  void SetVersionNumber(int n) { version_ = static_cast<std::uint16_t>(n); }
  int Version() const { return version_; }
  void SetRegionCode(Region code) { regionCode_ = code; }
  Region RegionCode() const { return regionCode_; }
  // Resets the state shared by the rules.
  void InitVars();

  std::int64_t FlkFlags() const { return flkFlags_; }
  void SetFlkFlags(std::int64_t value);
  const TDisabledChecks& DisabledChecks() const { return disabledChecks_; }
  bool isDisabled(TDisabledCheck check) const { return disabledChecks_.contains(check); }

  bool IsBreak() const { return isBreak_; }
  const TReesterFlags& ReesterFlags() const { return reesterFlags_; }
  void SetReesterFlags(const TReesterFlags& value) { reesterFlags_ = value; }
  bool hasFlag(TReesterFlag flag) const { return reesterFlags_.contains(flag); }
  xml::Node CurrentNode() const { return currentNode_; }
  void SetCurrentNode(xml::Node node) { currentNode_ = node; }
  TPatInfo& PatInfo() { return patInfo_; }
  const TPatInfo& PatInfo() const { return patInfo_; }
  // The persons of the registry; a table still being read is waited for.
  const PersonalTable* LTable() const {
    return pendingLTable_ != nullptr ? &pendingLTable_->get() : lTable_;
  }
  // Persons read on another thread, looked at only when a rule needs them.
  void SetPendingLTable(const PendingPersonalTable* persons) { pendingLTable_ = persons; }
  nsi::TNsiPak* NsiPak() const { return nsiPak_; }
  platform::DateTime SchetPeriod() const { return schetPeriod_; }
  // Stores the period, then derives the format version from it.
  void SetSchetPeriod(platform::DateTime period);
  const std::string& FileName() const { return fileName_; }
  platform::DateTime CurrentDateTime() const { return currentDateTime_; }
  void SetCurrentDateTime(platform::DateTime value) { currentDateTime_ = value; }
  bool IsInitSum() const { return isInitSum_; }
  void SetIsInitSum(bool value) { isInitSum_ = value; }

  // Fills the patient info from the person of the personal-data table with that identifier;
  // false when the table has no such person.
  bool LoadPatientInfo(const std::string& id);
  // Membership of a code in a reference book; throws when the book is not loaded.
  bool CodeInNsi(std::string_view book, std::string_view code) const;
  bool IsOncoDiagnosis(std::string_view ds1, std::string_view ds2) const;

  // Element tables of the drug and staff sub-blocks for the current state.
  ElementTable LekPrElementTable() const;
  ElementTable InjElementTable() const;
  ElementTable LekDoseElementTable() const;
  ElementTable MedDevElementTable() const;
  ElementTable MrUslNElementTable() const;
  // The state that decides which rows a block's element table has.
  CatalogueState catalogueState() const;

  // Rule dispatchers for a simple element and for a walked block.
  void RunElementRules(xml::Node element);
  void RunBlockRules(xml::Node block);
  // Account and case totals of the whole file.
  void InitAccountTotals(xml::Node node);
  // The same totals gathered record by record: the account's sums, then each record's completed
  // case and each of its sanctions, as texts of the file.
  void BeginAccountTotals(xml::Node schet);
  void AddCaseTotals(std::string_view billed, std::string_view paid);
  void AddSanctionTotal(std::string_view type, std::string_view amount);

  // Entry points the regional rules call for particular elements.
  void DispFileNameRule(xml::Node element);
  void FileNamePeriodRule(xml::Node element);
  void VersionPeriodRule(xml::Node element);

  // Account sums against the sums of the cases (SANK_EKMP, SANK_MEE, SANK_MEK, SUMMAV, SUMMAP).
  void AccountSumRule(xml::Node element);
  void FileDateRule(xml::Node element);
  void AccountDateRule(xml::Node element);
  void AccountCodeRule(xml::Node element);
  void CaseOrganisationRule(xml::Node element);
  void CaseSumRule(xml::Node element);
  void PayerRule(xml::Node element);
  void PayerBlockRule(xml::Node block);

  // Patient rules: policy, insurer, identity document, newborn, representative, social category.
  void PolicyInsurerRules(xml::Node block);
  void IdentityDocumentRules(xml::Node element);
  void PolicyMaskRule(xml::Node element);
  void InsurerRegistrationRule(xml::Node element);
  void TerritoryRule(xml::Node element);
  void SocialCategoryRule(xml::Node element);
  void SpecialCaseAbsentRule(xml::Node element);
  void NewbornRules(xml::Node element);
  void SpecialCaseRequiredRule(xml::Node block);
  void DocumentAgeRule(xml::Node element);
  // The representative's birth date and the SNILS of a person of the personal-data file, for
  // each child of a walked PERS block.
  void PersonRules(xml::Node element);

  // Diagnosis and dispensary-observation rules.
  void PerinatalDiagnosisRule(xml::Node element);
  void MainDiagnosisRepeatRule(xml::Node element);
  void OncoSuspicionResultRule(xml::Node element);
  void BodyWeightRule(xml::Node element);
  void AccompanyingDispensaryRule(xml::Node element);
  void DispensaryAgeRule(xml::Node element);
  void NewbornWeightRule(xml::Node sl);
  void DiagnosisOverlapRule(xml::Node sl);
  void CovidRules(xml::Node sl);
  void CaseBlockRules(xml::Node sl);
  void DnRules(xml::Node element);

  // Service, tariff and staff rules.
  void CaseTariffRule(xml::Node element);
  void VmpSpecialityRule(xml::Node element);
  void ServiceTariffRule(xml::Node element);
  void ServiceCountRule(xml::Node element);
  void ServiceStartRule(xml::Node element);
  void ServiceEndRule(xml::Node element);
  void UnitsOfCareRule(xml::Node element);
  void ObstetricsSpecialityRule(xml::Node element);
  void MedicalDeviceRule(xml::Node element);
  void InjectionCountRule(xml::Node element);
  void RefusedServiceRule(xml::Node element);
  void DoctorCodeRule(xml::Node element);
  void CoefficientRule(xml::Node element);
  void InterventionRules(xml::Node usl);

  // Case dates, results and conditions of care.
  void ElementConsistencyRules(xml::Node element);
  void ReferralMoRule(xml::Node element);
  void ReferralDateRule(xml::Node element);
  void CaseStayRules(xml::Node block);
  void ResultOutcomeRule(xml::Node element);
  void OutcomeResultRule(xml::Node element);
  void CareFormRule(xml::Node element);
  void CouponDateRule(xml::Node element);
  void PlannedDateRule(xml::Node element);
  void BedDaysRule(xml::Node element);
  void ChildSignRule(xml::Node element);
  void CouponNumberRule(xml::Node element);
  void CaseStartBirthRule(xml::Node element);
  void HospitalCareKindRule(xml::Node element);
  void TransferSignRule(xml::Node element);
  void CaseSpanRule(xml::Node block);
  void VisitPurposeRequiredRule(xml::Node block);

  // Oncology rules: the case, its referrals, consilia and prescriptions, the oncology block with
  // its diagnostics and services, drug schemes, injections and marker-bound drugs.
  void OncologicalCaseRule(xml::Node ds1);
  void OncoDiagnosisRegistryRule(xml::Node ds1);
  void ReferralInfoRule(xml::Node sl);
  void ConsiliumRequiredRule(xml::Node sl);
  void ConsiliumAllowedRule(xml::Node sl);
  void OncoTariffRule(xml::Node sl);
  void OncoServicesRule(xml::Node sl);
  void NaprRules(xml::Node napr);
  void ConsiliumRules(xml::Node cons);
  void NazRules(xml::Node naz);
  // NAPR_MO and NAPR_DATE of a prescription.
  void PrescriptionReferralRule(xml::Node element);
  void OncoBlockRules(xml::Node onkSl);
  void OncoServiceRules(xml::Node onkUsl);
  void DiagnosticRules(xml::Node bDiag);
  void DrugSchemeRules(xml::Node codeSh);
  void SupplementaryNumberRule(xml::Node codeSh);
  void InjectionDetailsRule(xml::Node codeSh);
  void InjectedAmountsRule(xml::Node dateInj);
  void BiomarkerRules(xml::Node ds1);
  void StageTnmRules(xml::Node ds1);

  // The key of the node's name; the element whose checks are running has it read once.
  NameKey nameKeyOf(xml::Node node) const {
    return node == checkedElement_ ? checkedName_ : nameKey(node.name());
  }

 protected:
  // Marks the element whose checks are running, for as long as they run, and marks again the one
  // it is nested in afterwards.
  class CheckedElement {
   public:
    CheckedElement(TFlk& flk, xml::Node element, const NameKey& name)
        : flk_(flk), element_(flk.checkedElement_), name_(flk.checkedName_) {
      flk.checkedElement_ = element;
      flk.checkedName_ = name;
    }
    ~CheckedElement() {
      flk_.checkedElement_ = element_;
      flk_.checkedName_ = name_;
    }
    CheckedElement(const CheckedElement&) = delete;
    CheckedElement& operator=(const CheckedElement&) = delete;

   private:
    TFlk& flk_;
    xml::Node element_;
    NameKey name_;
  };

  // Reports on another element and comes back to the current one.
  void AddErrorAt(xml::Node node, const std::string& msg, base::JournalCode code,
                  const std::string& ACodest);

  // Oncology helpers: whether a stay's diagnoses are oncological, whether the file is neither an
  // ordinary registry nor a dispensary one, and a stay's start (the check time when unreadable).
  bool isOncologicalStay(xml::Node sl) const;
  bool isNeitherRegistryNorDispensary() const;
  platform::DateTime stayStartOrNow(xml::Node sl) const;

  std::string fileName_;
  xml::Node currentNode_;
  xml::Node checkedElement_;
  NameKey checkedName_ = nameKey("");
  TDisabledChecks disabledChecks_;
  std::int64_t flkFlags_ = 0;
  std::uint16_t version_ = 310;
  TCallbFlkProgress onFlkProgressCallback_;
  // Set by the cancel command, possibly from another thread.
  std::atomic<bool> isBreak_{false};
  TReesterFlags reesterFlags_;
  TPatInfo patInfo_;
  const PersonalTable* lTable_ = nullptr;
  const PendingPersonalTable* pendingLTable_ = nullptr;
  nsi::TNsiPak* nsiPak_ = nullptr;
  platform::DateTime schetPeriod_ = 0;
  Region regionCode_ = Region::None;
  platform::DateTime currentDateTime_ = 0;
  AccountSums accountSums_;
  bool isInitSum_ = false;
  platform::DateTime maxDate_ = 0;
};

}  // namespace flk::logic
