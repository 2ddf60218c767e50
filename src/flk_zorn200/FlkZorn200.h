#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/WorkTable.h"
#include "flk/Flk.h"
#include "flk_zorn200/FlkJournal.h"
#include "flk_zorn200/RegistryFileKind.h"

namespace flk::zorn200 {

// The regional logical control: recognises the file kind from the name, walks the registry
// depth-first against the element catalogue, checks every value, keeps the running sums, applies
// the element and block rules and compares the account totals at the end.
class TFlkZorn200 : public logic::TFlk {
 public:
  TFlkZorn200(std::string ID, std::string filename, const xml::Document* xml,
              const logic::PersonalTable* LTable, nsi::TNsiPak* NsiPak,
              logic::TCallbFlkProgress ACallback, FlkJournal& journal);
  ~TFlkZorn200() override;

  void SetReester(const std::string& value) override { FReester = value; }
  std::string Reester() const override { return FReester; }
  void SetLogerMode(logic::TLogerMode value) override { FLogerMode = value; }
  logic::TLogerMode LogerMode() const override { return FLogerMode; }
  void SetFileType(std::uint8_t value) override { FFileType = value; }
  std::uint8_t FileType() const override { return FFileType; }
  void SetCODE_MO(const std::string& value) override;
  const std::string& CODE_MO() const override { return FCODE_MO; }
  void SetPaused(bool value) override { FPaused = value; }
  bool Paused() const override { return FPaused; }
  void SetPeriodVersion(platform::DateTime period) override;
  bool ExecuteFLK() override;
  std::string GetProgress() const override;
  std::uint8_t ReturnFileType(const std::string& name) const override;
  void AddError(const std::string& msg, base::JournalCode code,
                const std::string& ACodest) override;
  std::string ReturnSLCheckSum(xml::Node ANode) const override;
  bool isPersonalDataFile() const override { return FFileType == fkPersonal; }

  // Walks only the account block; the check run does not use it.
  bool NodeSchetFLK();
  // Number of distinct case numbers of the last run.
  int GetSluchCount() const { return FSluchCnt; }
  int NumOshib() const { return FNumOshib; }
  // The medical-staff table (not owned).
  const base::WorkTable* VTbl() const { return FVTbl; }
  void SetVTbl(const base::WorkTable* table) { FVTbl = table; }
  bool IsUetMO() const { return FIsUetMO; }

 private:
  friend class LegacyElementRules;
  struct TableCache;

  void detectKindAndFlags();
  bool setAccountPeriod();
  void WalkBlock(xml::Node block);
  void CheckElement(xml::Node child, const logic::ElementTable& table, std::vector<int>& counts);
  void checkStructure(const logic::ElementTable& table, const std::vector<int>& counts);
  void TickProgress();
  const logic::ElementTable* BuildElementTable(std::string_view blockName);
  void startCase(xml::Node child);
  void resetCase();
  bool CaseHasSanctions(xml::Node child) const;
  void CheckElementRules(xml::Node child);
  void CheckBlockRules(xml::Node block);
  // Block entry points: the regional block rules and the shared block routines, in their order.
  struct BlockEntryPoint;
  static std::span<const BlockEntryPoint> blockEntryPoints();
  // Regional block rules of cases and oncology blocks.
  void DiseaseCharacterRule(xml::Node sl);
  void LicenceRule(xml::Node sl);
  void AppealServicesRule(xml::Node sl);
  void RepeatedServicesRule(xml::Node sl);
  void OncoCaseRestrictionRule(xml::Node onkSl);
  void CheckCurrentElementRules(xml::Node element);
  void CheckLegacyElementRules(xml::Node element);
  void captureCurrent(xml::Node element);
  void captureLegacy(xml::Node element);
  void registerCaseNumber(xml::Node element);
  void registerRecordNumber(xml::Node element);
  void FillPatientInfo(xml::Node element);
  void CheckPersonRules(xml::Node block);

  // Element rules of the current format (steps of CheckCurrentElementRules).
  void capturePaymentSign(xml::Node element);
  void patientCaseNumber(xml::Node element);
  void patientInPersonalFile(xml::Node element);
  void patientInsurerRule(xml::Node element);
  void fileNameRule(xml::Node element);
  void sanctionTotalRule(xml::Node element);
  void resultConditionsRule(xml::Node element);
  void perCapitaSumRule(xml::Node element);
  void newbornSignRule(xml::Node element);
  void couponDateRule(xml::Node element);
  void ambulanceCaseProfileRule(xml::Node element);
  void ambulanceServiceProfileRule(xml::Node element);
  void childProfileRule(xml::Node element);
  void tariffGroupRequiredRule(xml::Node element);
  void oncoPresenceRules(xml::Node element);
  void dispensaryObservationRule(xml::Node element);
  void dentalUnitRules(xml::Node element);
  void zeroCaseCostRule(xml::Node element);
  void polyclinicVisitRule(xml::Node element);
  void bedProfileRule(xml::Node element);
  void dispensaryServiceGoalRule(xml::Node element);
  void departmentCodeRule(xml::Node element);
  void emergencyDiagnosisRule(xml::Node element);
  void rehabilitationServiceRule(xml::Node element);
  void rehabilitationTariffGroupRule(xml::Node element);
  void rehabilitationProfileRule(xml::Node element);
  void rehabilitationDurationRules(xml::Node element);
  void rehabilitationSignRule(xml::Node element);
  void dispensaryOnlyServiceRule(xml::Node element);
  void healthyDiagnosisRules(xml::Node element);
  void mobileBrigadeRule(xml::Node element);
  void staffRule(xml::Node element);
  void adultAgeRule(xml::Node element);
  void LegacyCaseTotals(xml::Node sluch);
  void CheckAccountTotals();

  // Value checks of simple elements, by value kind.
  void CheckValue(xml::Node element, const logic::ElementRow& row);
  void CheckInteger(xml::Node element, const logic::ElementRow& row);
  void CheckText(xml::Node element, const logic::ElementRow& row);
  void CheckIntegerCode(xml::Node element, const logic::ElementRow& row);
  void CheckTextCode(xml::Node element, const logic::ElementRow& row);
  void CheckDecimal(xml::Node element, const logic::ElementRow& row);
  void CheckDate(xml::Node element);
  void CheckServiceDates(xml::Node element, platform::DateTime date);
  void CheckDiagnosis(xml::Node element);
  void CheckPolicy(xml::Node element, const logic::ElementRow& row);
  void reportNotInBook(const std::string& code, std::string_view book);
  std::string personalSuffix() const;

  // Running sums and per-case state, set while the file is walked.
  void captureAccountSum(xml::Node element);
  void captureAccountPaid(xml::Node element);
  void captureAccountSanction(xml::Node element);
  void capturePayer(xml::Node element);
  void captureDisp(xml::Node element);
  void captureAccountDate(xml::Node element);
  void captureAccountMonthYear(xml::Node element);
  void captureRecordNumber(xml::Node element);
  void captureNewRecordSign(xml::Node element);
  void captureCaseNumber(xml::Node element);
  void captureCaseSum(xml::Node element);
  void captureCasePaid(xml::Node element);
  void captureCaseSanctions(xml::Node element);
  void captureCaseConditions(xml::Node element);
  void captureCaseOutcome(xml::Node element);
  void captureCaseDates(xml::Node element);
  void captureServiceNumber(xml::Node element);
  void captureServiceSum(xml::Node element);
  void captureSanctionSum(xml::Node element);

  std::string FReestrID;
  const xml::Document* FXml;
  FlkJournal& FJournal;
  bool FIS_All_Ok = true;
  bool FIS_SLUCH_OTK = false;
  bool FIS_SLUCH_OPL = false;
  std::string FCurN_ZAP;
  std::string F_OTK_CODE;
  std::string FCurIDCASE;
  platform::Currency FTotalSum = 0;
  platform::Currency FSchetSumm = 0;
  platform::Currency FSummaP = 0;
  platform::Currency FSummaSank1 = 0;
  platform::Currency FSummaSank2 = 0;
  platform::Currency FSummaSank3 = 0;
  platform::Currency FSluchSummP = 0;
  platform::Currency FSluchSummV = 0;
  platform::Currency FSluchSummS = 0;
  platform::Currency FUslSummV = 0;
  platform::Currency FSankSumm = 0;
  platform::Currency FSumPDF = 0;
  platform::Currency FSumSMP = 0;
  platform::Currency FSankSumPDF = 0;
  platform::Currency FSankSumSMP = 0;
  int FNumOshib = 0;
  int FOtkUslCount = 0;
  int FNotOtkUslCount = 0;
  platform::DateTime FSluchStartDate = 0;
  platform::DateTime FSluchEndDate = 0;
  std::string FidServ;
  std::uint8_t FFileType = 0;
  std::unordered_set<std::int64_t> FSluch;
  std::unordered_set<std::int64_t> FZap;
  std::atomic<bool> FPaused{false};
  std::string FPlat;
  int FCurNodenum = 0;
  int FTotalNodenum = 0;
  int FSchetMonth = 0;
  int FSchetYear = 0;
  std::string FCaseUSL_OK;  // USL_OK of the current case
  std::string FRSLT;
  std::string FISHOD;
  logic::TLogerMode FLogerMode = logic::TLogerMode::lmMO;
  std::string FCODE_MO;
  std::string FReester;
  std::string FVidDisp;
  int FKolDUsl = 0;
  bool FIsSluchPDF = false;
  bool FIsSluchSmp = false;
  int FSluchCnt = 0;
  bool FIsUetMO = false;
  const base::WorkTable* FVTbl = nullptr;
  // Doctors of the staff table, gathered at the first doctor code of the file.
  std::optional<std::unordered_set<std::string>> staffIds_;

  // Element tables per state and block, built once; tables of an earlier state stay alive while
  // blocks opened under it are still being walked.
  std::vector<std::unique_ptr<TableCache>> FTableCaches;
  // One row counter set per open block depth, reused from block to block.
  std::deque<std::vector<int>> FCounterPool;
  std::size_t FDepth = 0;
};

}  // namespace flk::zorn200
