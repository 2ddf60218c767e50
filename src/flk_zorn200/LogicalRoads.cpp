/*
 * Gives a check session the two callbacks that run the logical checks on a parsed document, one
 * for a personal file and one for a main file. Each call builds its own journal adapter and its
 * own TFlkZorn200, registers that check with the session while it lives, and ExecuteFLK then
 * reports through the adapter and the progress callback. The main file also needs the table loaded
 * from its personal file, fills the session's tblV and leaves its count in FNumSluch.
 */
#include "flk_zorn200/LogicalRoads.h"

#include "flk/PersonalTable.h"
#include "flk_zorn200/FlkZorn200.h"
#include "nsi/ReferenceData.h"
#include "shell/CheckSession.h"

namespace flk::zorn200 {
namespace {

// The run's journal as the logical control sees it.
class SessionJournal : public FlkJournal {
 public:
  explicit SessionJournal(shell::CheckSession& session) : session_(session) {}
  void SetCurrentNode(xml::Node node) override { session_.SetCurrentNode(node); }
  void writeLog(const std::string& text, int OSHIB, const shell::LogicalControl* AFlk,
                const std::string& ACodest) override {
    session_.writeLog(text, OSHIB, AFlk, ACodest);
  }

 private:
  shell::CheckSession& session_;
};

// Progress of a logical check; the face gets a turn every 20 records.
logic::TCallbFlkProgress progressOf(shell::CheckSession& session) {
  // The lambda holds the session by reference and so must not outlive it. Progress is reported at
  // every call; events are processed at 0, 20, 40 and so on, not at 21.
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
  LiveCheck(shell::CheckSession& session, TFlkZorn200& flk) : session_(session) {
    session_.setLogicalControl(&flk);
  }
  // Also runs when the check throws, so the session is not left with a pointer to a destroyed
  // check.
  ~LiveCheck() { session_.setLogicalControl(nullptr); }
  LiveCheck(const LiveCheck&) = delete;
  LiveCheck& operator=(const LiveCheck&) = delete;

 private:
  shell::CheckSession& session_;
};

void checkPersonalFile(shell::CheckSession& session, nsi::ReferenceData& referenceData,
                       const xml::Document& document, const std::string& fileName) {
  SessionJournal journal(session);
  TFlkZorn200 flk("", shell::FileBaseName(fileName), &document, nullptr, referenceData.nsiPak(),
                  progressOf(session), journal);
  // Declared after flk and therefore destroyed before it: the session's pointer is reset while the
  // check still exists.
  const LiveCheck live(session, flk);
  flk.SetCurrentDateTime(platform::now());
  flk.ExecuteFLK();
}

void checkMainFile(shell::CheckSession& session, nsi::ReferenceData& referenceData,
                   const xml::Document& document, const std::string& fileName) {
  // The check receives the address of this table, so it has to be declared before flk to outlive
  // it.
  const logic::PersonalTable persons = logic::LoadPersonalTable(shell::FindPersonalFile(fileName));
  SessionJournal journal(session);
  TFlkZorn200 flk("", shell::FileBaseName(fileName), &document, &persons, referenceData.nsiPak(),
                  progressOf(session), journal);
  const LiveCheck live(session, flk);
  flk.InitVars();
  flk.SetRegionCode(9);
  flk.SetCurrentDateTime(platform::now());
  flk.SetIsInitSum(false);
  flk.SetVTbl(&session.tblV);
  flk.ExecuteFLK();
  session.FNumSluch = flk.GetSluchCount();
}

}  // namespace

void installLogicalRoads(shell::CheckSession& session, nsi::ReferenceData& referenceData) {
  // Only referenceData is captured, by reference, so it must live as long as the installed
  // callbacks; the session arrives with each call.
  session.roads.checkPersonalFileLogically = [&referenceData](shell::CheckSession& run,
                                                              const xml::Document& document,
                                                              const std::string& fileName) {
    checkPersonalFile(run, referenceData, document, fileName);
  };
  session.roads.checkMainFileLogically = [&referenceData](shell::CheckSession& run,
                                                          const xml::Document& document,
                                                          const std::string& fileName) {
    checkMainFile(run, referenceData, document, fileName);
  };
}

}  // namespace flk::zorn200
