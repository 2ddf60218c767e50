#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "base/JournalCode.h"
#include "base/LogicalControl.h"
#include "flk/ElementTable.h"
#include "flk/FlkTypes.h"
#include "flk/PatInfo.h"
#include "flk/PersonalTable.h"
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
  virtual void SetFileType(std::uint8_t value) = 0;
  virtual std::uint8_t FileType() const = 0;
  virtual void SetCODE_MO(const std::string& value) = 0;
  virtual const std::string& CODE_MO() const = 0;
  virtual void SetPaused(bool value) = 0;
  virtual bool Paused() const = 0;
  // Sets the format version from the account period; run whenever SchetPeriod is written.
  virtual void SetPeriodVersion(platform::DateTime period) = 0;
  // The whole check; true when no error was reported.
  virtual bool ExecuteFLK() = 0;
  virtual std::string GetProgress() const = 0;
  virtual std::uint8_t ReturnFileType(const std::string& name) const = 0;
  // Reports one violation: the complete message, the journal code and the federal check
  // identifier (or empty), attributed to CurrentNode.
  virtual void AddError(const std::string& msg, base::JournalCode code,
                        const std::string& ACodest) = 0;
  virtual std::string ReturnSLCheckSum(xml::Node ANode) const = 0;

  void BreakFLK() override { FIsBreak = true; }

  // Sets the format version from the version text of the file header.
  void SetVersion(const std::string& AVersionStr);
  void SetVersionNumber(int n) { FVersion = static_cast<std::uint16_t>(n); }
  int Version() const { return FVersion; }
  void SetRegionCode(int code) { FRegionCode = static_cast<std::uint8_t>(code); }
  int RegionCode() const { return FRegionCode; }
  // Resets the state shared by the rules.
  void InitVars();

  std::int64_t FlkFlags() const { return FFlkFlags; }
  void SetFlkFlags(std::int64_t value);
  const TDisabledChecks& DisabledChecks() const { return FDisabledChecks; }
  void SetDisabledChecks(const TDisabledChecks& value) { FDisabledChecks = value; }
  bool isDisabled(TDisabledCheck check) const { return FDisabledChecks.contains(check); }

  const TCallbFlkProgress& OnFlkProgressCallback() const { return FOnFlkProgressCallback; }
  void SetOnFlkProgressCallback(TCallbFlkProgress value) {
    FOnFlkProgressCallback = std::move(value);
  }
  bool IsBreak() const { return FIsBreak; }
  void SetIsBreak(bool value) { FIsBreak = value; }
  const TReesterFlags& ReesterFlags() const { return FReesterFlags; }
  void SetReesterFlags(const TReesterFlags& value) { FReesterFlags = value; }
  bool hasFlag(TReesterFlag flag) const { return FReesterFlags.contains(flag); }
  xml::Node CurrentNode() const { return FCurrentNode; }
  void SetCurrentNode(xml::Node node) { FCurrentNode = node; }
  TPatInfo& PatInfo() { return FPatInfo; }
  const TPatInfo& PatInfo() const { return FPatInfo; }
  const PersonalTable* LTable() const { return FLTable; }
  void SetLTable(const PersonalTable* table) { FLTable = table; }
  nsi::TNsiPak* NsiPak() const { return FNsiPak; }
  platform::DateTime SchetPeriod() const { return FSchetPeriod; }
  // Stores the period, then derives the format version from it.
  void SetSchetPeriod(platform::DateTime period);
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& value) { FFileName = value; }
  const std::string& SL_ID() const { return FSL_ID; }
  void SetSL_ID(const std::string& value) { FSL_ID = value; }
  platform::DateTime CurrentDateTime() const { return FCurrentDateTime; }
  void SetCurrentDateTime(platform::DateTime value) { FCurrentDateTime = value; }
  bool IsInitSum() const { return FIsInitSum; }
  void SetIsInitSum(bool value) { FIsInitSum = value; }
  platform::DateTime MaxDate() const { return FMaxDate; }
  void SetMaxDate(platform::DateTime value) { FMaxDate = value; }
  int USL_OK() const { return FUSL_OK; }
  void SetUSL_OK(int value) { FUSL_OK = value; }
  const std::string& DISP() const { return FDISP; }
  void SetDISP(const std::string& value) { FDISP = value; }
  bool IsPovttornyRee() const { return FIsPovttornyRee; }
  void SetIsPovttornyRee(bool value) { FIsPovttornyRee = value; }

  // Fills the patient info from the person of the personal-data table with that identifier.
  void LoadPatientInfo(const std::string& id);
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

 protected:
  // Reports on another element and comes back to the current one.
  void AddErrorAt(xml::Node node, const std::string& msg, base::JournalCode code,
                  const std::string& ACodest);

  // Oncology helpers: whether a stay's diagnoses are oncological, whether the file is neither an
  // ordinary registry nor a dispensary one, and a stay's start (the check time when unreadable).
  bool isOncologicalStay(xml::Node sl) const;
  bool isNeitherRegistryNorDispensary() const;
  platform::DateTime stayStartOrNow(xml::Node sl) const;

  std::string FFileName;
  xml::Node FCurrentNode;
  TDisabledChecks FDisabledChecks;
  std::int64_t FFlkFlags = 0;
  std::uint16_t FVersion = 310;
  TCallbFlkProgress FOnFlkProgressCallback;
  // Set by the cancel command, possibly from another thread.
  std::atomic<bool> FIsBreak{false};
  TReesterFlags FReesterFlags;
  TPatInfo FPatInfo;
  const PersonalTable* FLTable = nullptr;
  nsi::TNsiPak* FNsiPak = nullptr;
  platform::DateTime FSchetPeriod = 0;
  std::uint8_t FRegionCode = 0;
  std::string FSL_ID;
  platform::DateTime FCurrentDateTime = 0;
  platform::Currency FSANK_MEK = 0;
  platform::Currency FSANK_MEE = 0;
  platform::Currency FSANK_EKMP = 0;
  platform::Currency FSUMMAV = 0;
  platform::Currency FSUMMAP = 0;
  platform::Currency FSCHET_SANK_MEK = 0;
  platform::Currency FSCHET_SANK_MEE = 0;
  platform::Currency FSCHET_SANK_EKMP = 0;
  platform::Currency FSCHET_SUMMAV = 0;
  platform::Currency FSCHET_SUMMAP = 0;
  bool FIsInitSum = false;
  platform::DateTime FMaxDate = 0;
  int FUSL_OK = 0;
  std::string FDISP;
  bool FIsPovttornyRee = false;
};

// Typed readers of a table cell; a missing column or a failed conversion gives 0, the empty
// text, 0.0 or false. FBN alone throws when the column is missing.
const std::string& FBN(const base::WorkTable& tab, std::size_t row, std::string_view field);
int FBNi(const base::WorkTable& tab, std::size_t row, std::string_view field);
std::string FBNs(const base::WorkTable& tab, std::size_t row, std::string_view field);
double FBNf(const base::WorkTable& tab, std::size_t row, std::string_view field);
bool FBNb(const base::WorkTable& tab, std::size_t row, std::string_view field);

}  // namespace flk::logic
