#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "base/FileNames.h"
#include "base/RunContext.h"
#include "base/RunHooks.h"
#include "base/WholeRead.h"

namespace flk::shell {

using base::UpdateAnswer;
struct UnpackError;

// The state holder of check runs: the run state, the journal and its position, the working
// tables. One run at a time; every call on the thread that runs the check, except
// ButtonCancelClick, which any thread may call.
class CheckSession : public base::RunContext, public base::RunHooks {
 public:
  CheckSession(base::CheckHost& host, std::filesystem::path programFolder, bool console);
  ~CheckSession();
  CheckSession(const CheckSession&) = delete;
  CheckSession& operator=(const CheckSession&) = delete;

  // Start-up work: update check, reference loading. False when the program must end.
  bool FormCreate();
  // Shut-down work: the work folder is removed.
  void FormClose();

  void BeginCheck(const std::string& fileName);
  void mainChek(const std::string& fileName);
  bool checkArchiveName(const std::string& fileName);
  bool checkArchive(const std::string& fileName);
  // Same, telling why the archive was not unpacked.
  bool checkArchive(const std::string& fileName, UnpackError& error);
  bool checkFileList(const std::filesystem::path& folder);
  bool clearTMP();
  void ButtonCancelClick();
  // Reads one XML file of the work folder. False when the run cannot go on (unreadable file).
  bool readXmlFile(const std::string& fileName);
  void ClearJournal();
  // In batch mode: the run's result in the protocol folder, the journal as a workbook when the
  // run found anything or failed, the certificate otherwise, written whole or not at all. A
  // result that cannot be written is told and makes the run a failed one. False then.
  bool writeMassCheckResult();
  // The FLK_P protocol archive of the last run into the folder, named as the save command names
  // it beside the registry archive. A failure is told; its text, empty on success.
  std::string writeProtocolArchive(const std::filesystem::path& folder,
                                   const std::filesystem::path& registryArchive);
  // A console line, printed only in console mode.
  void consoleLine(std::string_view text);
  // True when the last BeginCheck went past its start (a name of more than two characters).
  bool runStarted() const { return runStarted_; }

  // What the subsystems see of the run.
  base::CheckHost& host() override { return host_; }
  bool isConsole() const override { return console_; }
  const std::filesystem::path& programFolder() const override { return programFolder_; }
  // This process's own unpacking folder under tmp beside the program.
  const std::filesystem::path& tmpFolder() const override { return tmpFolder_; }
  base::RunState& state() override { return state_; }
  const base::RunState& state() const { return state_; }
  base::RunHooks& hooks() override { return *this; }
  bool cancelled() const override { return breakChek; }
  const base::ErrorJournal& journal() const override { return journal_; }
  void writeLog(const std::string& text, base::JournalCode code,
                const base::LogicalControl* control = nullptr,
                const std::string& ruleCode = {}) override;
  void SetCurrentNode(xml::Node node) override { currentNode_ = node; }
  xml::Node CurrentNode() const override { return currentNode_; }
  // Once this returns, no cancel is still inside the previous object.
  void setLogicalControl(base::LogicalControl* flk) override;

  // Outcome and mode of the session's runs.
  std::string lastError;
  // Why the last run could not check its archive for a fault that is not the archive's (no such
  // file, no access, an unusable work folder); empty when it could. Such a run leaves no row.
  std::string stopReason;
  std::atomic<bool> breakChek{false};
  bool isUpdated = false;
  bool isMassCheck = false;
  std::filesystem::path dirToProts;
  // Most bytes of a file the run reads whole; a larger one is reported unreadable.
  std::uintmax_t wholeReadLimit = base::kMaxWholeReadBytes;

 private:
  void resetRunState();
  void reportUnreadable(const std::string& fileName, const std::string& error);
  // The checks of a registry file after it was found readable: whole, or by its records' reader.
  // False when the run cannot go on (unreadable file).
  bool readRegistry(const std::string& fileName, const xml::Document& document,
                    const xml::RecordFile* records);
  using WholeRoad = std::function<void(base::RunContext&, const xml::Document&)>;
  WholeRoad personalRoads(const std::string& fileName);
  WholeRoad mainRoad(const std::string& fileName);
  // Runs a road that needs the whole document, reading it when only the records' reader is open.
  bool readWhole(const std::string& fileName, const xml::RecordFile* records,
                 const xml::Document& document, const WholeRoad& road);
  bool readPersonsByRecords(const std::string& fileName, const xml::RecordFile& records);
  bool checkByRecords(const std::string& fileName, const xml::RecordFile& records);
  // Runs the record roads; when they find a record unreadable, their findings are dropped and
  // the whole document is read by the whole-document road instead.
  bool readByRecords(const std::string& fileName, const xml::RecordFile& records,
                     const WholeRoad& wholeRoad, const std::function<bool()>& read);
  // The window's offer of the printed protocol after a run without findings.
  void offerReport();
  void recordNodelessError(const std::string& text, base::JournalCode code);
  // Ends the run for a fault outside the archive: the reason goes to the user, not the journal.
  void stopRun(const std::string& reason);

  base::CheckHost& host_;
  bool console_ = false;
  std::filesystem::path programFolder_;
  std::filesystem::path tmpFolder_;
  base::RunState state_;
  base::ErrorJournal journal_;
  xml::Node currentNode_;
  std::mutex flkMutex_;
  base::LogicalControl* flk_ = nullptr;
  bool runStarted_ = false;
};

}  // namespace flk::shell
