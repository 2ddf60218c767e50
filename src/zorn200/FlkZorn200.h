#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/WorkTable.h"
#include "logic/Flk.h"
#include "logic/RaisedChecks.h"
#include "xml/RecordFile.h"
#include "zorn200/CaseSums.h"
#include "zorn200/FlkJournal.h"
#include "zorn200/RegistryFileKind.h"

namespace flk::zorn200 {

// A record of a file read record by record could not be parsed after the file had opened; the
// check's findings so far are void and the whole document has to be read instead.
class RecordsUnreadable : public std::runtime_error {
 public:
  RecordsUnreadable() : std::runtime_error("record not parsed") {}
};

// The regional logical control: recognises the file kind from the name, walks the registry
// depth-first against the element catalogue, checks every value, keeps the running sums, applies
// the element and block rules and compares the account totals at the end.
class TFlkZorn200 : public logic::TFlk {
 public:
  TFlkZorn200(std::string ID, std::string filename, const xml::Document* xml,
              const logic::PersonalTable* LTable, nsi::TNsiPak* NsiPak,
              logic::TCallbFlkProgress ACallback, FlkJournal& journal);
  ~TFlkZorn200() override;

  void SetReester(const std::string& value) override { reester_ = value; }
  std::string Reester() const override { return reester_; }
  void SetLogerMode(logic::TLogerMode value) override { logerMode_ = value; }
  logic::TLogerMode LogerMode() const override { return logerMode_; }
  void SetFileType(RegistryFileKind value) override { fileType_ = value; }
  RegistryFileKind FileType() const override { return fileType_; }
  void SetCODE_MO(const std::string& value) override;
  const std::string& CODE_MO() const override { return codeMo_; }
  void SetPaused(bool value) override { paused_ = value; }
  bool Paused() const override { return paused_; }
  void SetPeriodVersion(platform::DateTime period) override;
  bool ExecuteFLK() override;
  std::string GetProgress() const override;
  RegistryFileKind ReturnFileType(const std::string& name) const override;
  void AddError(const std::string& msg, base::JournalCode code,
                const std::string& ACodest) override;
  std::string ReturnSLCheckSum(xml::Node ANode) const override;
  bool isPersonalDataFile() const override { return fileType_ == fkPersonal; }

  // Walks only the account block; the check run does not use it.
  bool NodeSchetFLK();
  // Number of distinct case numbers of the last run.
  int GetSluchCount() const { return sluchCnt_; }
  int NumOshib() const { return numOshib_; }
  // Checks the file record by record from this reader instead of the whole document (which is
  // then the reader's head); the reader is not owned.
  void SetRecordFile(const xml::RecordFile* file) { recordFile_ = file; }
  // The medical-staff table (not owned).
  const base::WorkTable* VTbl() const { return vTbl_; }
  void SetVTbl(const base::WorkTable* table) { vTbl_ = table; }
  bool IsUetMO() const { return isUetMo_; }

  // The federal check identifiers the rule set raises, as the rows of its rule tables name them
  // (the shared tables included).
  static logic::RaisedChecks raisedChecks();
  // A row of the element rule table (its helpers in ElementRules.cpp see it).
  struct ElementStep;

 private:
  friend class LegacyElementRules;
  struct TableCache;

  void detectKindAndFlags();
  bool setAccountPeriod();
  void WalkBlock(xml::Node block);
  // One child of a walked block, in its turn.
  void VisitChild(xml::Node block, xml::Node child, const logic::ElementTable& table,
                  std::vector<int>& counts);
  // The records of a file read record by record, as further children of its root.
  void WalkRecords(xml::Node root, const logic::ElementTable& table, std::vector<int>& counts);
  // The account totals gathered from the records before the walk reaches the account.
  void GatherAccountTotals();
  void CheckElement(xml::Node child, const logic::ElementTable& table, std::vector<int>& counts);
  void checkStructure(const logic::ElementTable& table, const std::vector<int>& counts);
  void TickProgress();
  const logic::ElementTable* BuildElementTable(std::string_view blockName);
  void startCase(xml::Node child);
  void resetCase();
  // Whether the node lies in a legacy case of an insurer's file that carries sanctions (SANK_IT);
  // the findings in such a case say so.
  bool inSanctionedCase(xml::Node node) const;
  void CheckElementRules(xml::Node child);
  void CheckBlockRules(xml::Node block);
  // Block entry points: the regional block rules and the shared block routines, in their order.
  struct BlockEntryPoint;
  static std::span<const BlockEntryPoint> blockEntryPoints();
  // Steps of CheckCurrentElementRules, in their order.
  static std::span<const ElementStep> currentElementSteps();
  // Rules of the file header that run for accounts of every period.
  struct HeaderRule;
  static std::span<const HeaderRule> headerRules();
  // The identifiers of each table's rows.
  static void addElementStepChecks(logic::RaisedChecks& checks);
  static void addBlockEntryChecks(logic::RaisedChecks& checks);
  // Regional block rules of cases, oncology blocks and completed cases.
  void DiseaseCharacterRule(xml::Node sl);
  void LicenceRule(xml::Node sl);
  void AppealServicesRule(xml::Node sl);
  void RepeatedServicesRule(xml::Node sl);
  void OncoCaseRestrictionRule(xml::Node onkSl);
  void RefusalWithServicesRule(xml::Node zsl);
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
  void reportNotInBook(xml::Node element, const std::string& code, std::string_view book);
  std::string personalSuffix() const;

  // Running sums and per-case state, set while the file is walked.
  void captureAccountAmount(xml::Node element);
  void capturePayer(xml::Node element);
  void captureDisp(xml::Node element);
  void captureAccountDate(xml::Node element);
  void captureAccountMonthYear(xml::Node element);
  void captureNewRecordSign(xml::Node element);
  void captureCaseSum(xml::Node element);
  void captureCasePaid(xml::Node element);
  void captureCaseSanctions(xml::Node element);
  void captureCaseConditions(xml::Node element);
  void captureCaseOutcome(xml::Node element);
  // A case date that is no date stops the element's rules; it is reported as a format failure.
  void requireCaseDate(xml::Node element);
  void captureServiceSum(xml::Node element);
  void captureSanctionSum(xml::Node element);

  std::string reestrId_;
  const xml::Document* xml_;
  const xml::RecordFile* recordFile_ = nullptr;
  FlkJournal& journal_;
  bool isAllOk_ = true;
  bool isSluchOpl_ = false;
  // SUMV of every case walked, per-capita and ambulance ones included.
  platform::Currency totalSum_ = 0;
  // SANK_IT of the per-capita and of the ambulance cases.
  platform::Currency sankSumPdf_ = 0;
  platform::Currency sankSumSmp_ = 0;
  CaseSums caseSums_;
  int numOshib_ = 0;
  int notOtkUslCount_ = 0;
  RegistryFileKind fileType_ = fkHFromMo;
  std::unordered_set<std::int64_t> sluch_;
  std::unordered_set<std::int64_t> zap_;
  std::atomic<bool> paused_{false};
  std::string plat_;
  int curNodenum_ = 0;
  int totalNodenum_ = 0;
  int schetMonth_ = 0;
  int schetYear_ = 0;
  std::string caseUslOk_;  // USL_OK of the current case
  std::string rslt_;
  std::string ishod_;
  logic::TLogerMode logerMode_ = logic::TLogerMode::lmMO;
  std::string codeMo_;
  std::string reester_;
  std::string vidDisp_;
  bool isSluchPdf_ = false;
  bool isSluchSmp_ = false;
  int sluchCnt_ = 0;
  bool isUetMo_ = false;
  const base::WorkTable* vTbl_ = nullptr;
  // Doctors of the staff table, gathered at the first doctor code of the file.
  std::optional<std::unordered_set<std::string>> staffIds_;

  // Element tables per state and block, built once; tables of an earlier state stay alive while
  // blocks opened under it are still being walked.
  std::vector<std::unique_ptr<TableCache>> tableCaches_;
  // One row counter set per open block depth, reused from block to block.
  std::deque<std::vector<int>> counterPool_;
  std::size_t depth_ = 0;
};

}  // namespace flk::zorn200
