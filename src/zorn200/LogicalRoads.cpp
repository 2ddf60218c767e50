#include "zorn200/LogicalRoads.h"

#include <memory>
#include <system_error>

#include "base/FileNames.h"
#include "base/RunHooks.h"
#include "nsi/ReferenceData.h"
#include "zorn200/FlkZorn200.h"
#include "zorn200/PersonsOfRun.h"

namespace flk::zorn200 {
namespace {

// The run's journal as the logical control sees it.
class SessionJournal : public FlkJournal {
 public:
  explicit SessionJournal(base::RunContext& session) : session_(session) {}
  void SetCurrentNode(xml::Node node) override { session_.SetCurrentNode(node); }
  void writeLog(const std::string& text, base::JournalCode code,
                const base::LogicalControl* control, const std::string& ruleCode) override {
    session_.writeLog(text, code, control, ruleCode);
  }

 private:
  base::RunContext& session_;
};

// Progress of a logical check; the face gets a turn every 20 records.
logic::TCallbFlkProgress progressOf(base::RunContext& session) {
  return [&session](logic::TFlk&, const std::string&, int AProgres, int AOf) {
    session.host().progress(AProgres, AOf);
    if (AProgres % 20 == 0) {
      session.host().processEvents();
    }
  };
}

// Makes the live check reachable by the cancel command while it runs.
class LiveCheck {
 public:
  LiveCheck(base::RunContext& session, TFlkZorn200& flk) : session_(session) {
    session_.setLogicalControl(&flk);
  }
  ~LiveCheck() { session_.setLogicalControl(nullptr); }
  LiveCheck(const LiveCheck&) = delete;
  LiveCheck& operator=(const LiveCheck&) = delete;

 private:
  base::RunContext& session_;
};

void checkPersonalFile(base::RunContext& session, nsi::ReferenceData& referenceData,
                       const xml::Document& document, const xml::RecordFile* records,
                       const std::string& fileName) {
  SessionJournal journal(session);
  TFlkZorn200 flk("", base::FileBaseName(fileName), &document, nullptr, referenceData.nsiPak(),
                  progressOf(session), journal);
  const LiveCheck live(session, flk);
  flk.SetCurrentDateTime(platform::now());
  flk.SetRecordFile(records);
  flk.ExecuteFLK();
}

// The whole check of a main file: the document, or the head of a file read record by record. A
// personal-data file without a main file to refer to is checked this way too, and its persons are
// begun then, for the main file's check that follows.
void checkMainFile(base::RunContext& session, nsi::ReferenceData& referenceData,
                   PersonsOfRun& personsOfRun, const xml::Document& document,
                   const xml::RecordFile* records, const std::string& fileName) {
  const std::filesystem::path personalFile = base::FindPersonalFile(fileName);
  std::error_code error;
  const bool ownPersons = std::filesystem::equivalent(personalFile, fileName, error);
  const logic::PendingPersonalTable& persons = personsOfRun.of(personalFile);
  if (!ownPersons) {
    // A reading that failed ends the check here, before any finding.
    persons.get();
  }
  SessionJournal journal(session);
  TFlkZorn200 flk("", base::FileBaseName(fileName), &document, nullptr, referenceData.nsiPak(),
                  progressOf(session), journal);
  flk.SetPendingLTable(&persons);
  const LiveCheck live(session, flk);
  flk.InitVars();
  flk.SetRegionCode(logic::kServedRegion);
  flk.SetCurrentDateTime(platform::now());
  flk.SetIsInitSum(false);
  flk.SetVTbl(&session.state().tblV);
  flk.SetRecordFile(records);
  flk.ExecuteFLK();
  session.state().numSluch = flk.GetSluchCount();
  // After the main file, or a cancel that ends the run, nobody asks for the persons again.
  if (!ownPersons || session.cancelled()) {
    personsOfRun.forget();
  }
}

}  // namespace

void installLogicalRoads(base::RunContext& session, nsi::ReferenceData& referenceData) {
  const auto personsOfRun = std::make_shared<PersonsOfRun>();
  base::addRunStartStep(session.hooks().roads,
                        [personsOfRun](base::RunContext&) { personsOfRun->forget(); });
  session.hooks().roads.checkPersonalFileLogically = [&referenceData](base::RunContext& run,
                                                                      const xml::Document& document,
                                                                      const std::string& fileName) {
    checkPersonalFile(run, referenceData, document, nullptr, fileName);
  };
  session.hooks().roads.checkPersonalFileByRecords =
      [&referenceData](base::RunContext& run, const xml::RecordFile& records,
                       const std::string& fileName) {
        try {
          checkPersonalFile(run, referenceData, records.head(), &records, fileName);
        } catch (const RecordsUnreadable&) {
          return false;
        }
        return true;
      };
  session.hooks().roads.checkMainFileLogically =
      [&referenceData, personsOfRun](base::RunContext& run, const xml::Document& document,
                                     const std::string& fileName) {
        checkMainFile(run, referenceData, *personsOfRun, document, nullptr, fileName);
      };
  session.hooks().roads.checkMainFileByRecords =
      [&referenceData, personsOfRun](base::RunContext& run, const xml::RecordFile& records,
                                     const std::string& fileName) {
        try {
          checkMainFile(run, referenceData, *personsOfRun, records.head(), &records, fileName);
        } catch (const RecordsUnreadable&) {
          return false;
        }
        return true;
      };
}

}  // namespace flk::zorn200
