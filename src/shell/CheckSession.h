#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "shell/CheckHost.h"
#include "shell/ErrorJournal.h"
#include "shell/LogicalControl.h"
#include "shell/ReesterFlags.h"
#include "shell/WorkTable.h"
#include "shell/Xml.h"

namespace flk::shell {

class CheckSession;

enum class UpdateAnswer { Current, OutOfDate, EndProgram };

// Start-up services that live in higher layers; the program wires them.
struct StartupHooks {
  std::function<UpdateAnswer()> isNeedUpdate;
  std::function<void()> AutoUpdate;
  // Loads the reference books; false when the program must end.
  std::function<bool(CheckSession&)> loadReferenceData;
};

// The reading roads of a registry file after its header was checked.
struct ReadingRoads {
  // Person loops of the personal-data ("L") and staff ("V") files.
  std::function<void(CheckSession&, const xml::Document&)> readPersonalFile;
  std::function<void(CheckSession&, const xml::Document&)> readStaffFile;
  // Logical check of a personal-data file after its person loop.
  std::function<void(CheckSession&, const xml::Document&, const std::string& fileName)>
      checkPersonalFileLogically;
  // Licences of the account's medical organisation, before a main file is read.
  std::function<void(CheckSession&, const std::string& codeMo)> reloadLicences;
  // Main file of a current version: the whole check by the logical control.
  std::function<void(CheckSession&, const xml::Document&, const std::string& fileName)>
      checkMainFileLogically;
  // Main file of version "2.1" or "3.0": the window's own format reading.
  std::function<void(CheckSession&, const xml::Document&)> readMainFileFormat;
};

// Protocol files a run writes.
struct ProtocolHooks {
  std::function<bool(CheckSession&, const std::filesystem::path&)> writePrintedProtocol;
  std::function<bool(CheckSession&, const std::filesystem::path&)> exportJournalWorkbook;
  // The window's "create report" command, offered after a run without findings.
  std::function<void(CheckSession&)> createReport;
};

// The state holder of check runs: the run state, the journal and its position, the working
// tables. One run at a time; every call on the thread that runs the check, except
// ButtonCancelClick, which any thread may call.
class CheckSession {
 public:
  CheckSession(CheckHost& host, std::filesystem::path programFolder, bool console);
  ~CheckSession();
  CheckSession(const CheckSession&) = delete;
  CheckSession& operator=(const CheckSession&) = delete;

  StartupHooks startup;
  ReadingRoads roads;
  ProtocolHooks protocols;

  // Start-up work: update check, reference loading. False when the program must end.
  bool FormCreate();
  // Shut-down work: the work folder is removed.
  void FormClose();

  void BeginCheck(const std::string& fileName);
  void mainChek(const std::string& fileName);
  bool checkArchiveName(const std::string& fileName);
  bool checkArchive(const std::string& fileName);
  bool checkFileList(const std::filesystem::path& folder);
  bool clearTMP();
  void ButtonCancelClick();
  // The logical-control object a cancel must reach while it lives; null when it is gone. Once this
  // returns, no cancel is still inside the previous object.
  void setLogicalControl(LogicalControl* flk);
  // Reads one XML file of the work folder. False when the run cannot go on (unreadable file).
  bool readXmlFile(const std::string& fileName);

  void writeLog(const std::string& text, int OSHIB, const LogicalControl* AFlk = nullptr,
                const std::string& ACodest = {});
  void SetCurrentNode(xml::Node node) { FCurrentNode = node; }
  xml::Node CurrentNode() const { return FCurrentNode; }

  CheckHost& host() { return host_; }
  const ErrorJournal& journal() const { return journal_; }
  void ClearJournal();
  bool isConsole() const { return FisConsole; }
  // A console line, printed only in console mode.
  void consoleLine(std::string_view text);
  const std::filesystem::path& programFolder() const { return programFolder_; }
  // This process's own unpacking folder under tmp beside the program.
  const std::filesystem::path& tmpFolder() const { return tmpFolder_; }
  // True when the last BeginCheck went past its start (a name of more than two characters).
  bool runStarted() const { return runStarted_; }

  // Run state.
  std::string ArchiveName;
  bool F_From_SMO = false;
  std::string LastError;
  std::atomic<bool> BreakChek{false};
  bool isUpdated = false;
  bool FIsMassCheck = false;
  std::filesystem::path FDirToProts;
  bool FisConsole = false;
  TReesterFlags FReesterFlags;
  bool fIS_Reestr_File = false;
  platform::DateTime startTime = 0;
  platform::DateTime elapsedTime = 0;
  int predZap = 0;
  std::string FEmail;
  std::string FprotFLK;
  std::string CODE_MO;
  int FNumSluch = 0;

  // Position of the journal rows.
  std::string CurrentFile;
  int CurrentN_ZAP = 0;
  int IDCASE = 0;
  int NUMUSL = 0;
  int xmline = 0;
  int xmLineBeforUsl = 0;

  // Account state of the format reading.
  std::string FVersionRee;
  bool FIsVer3 = false;
  platform::DateTime FReestrPeriod = 0;
  platform::DateTime FMaxEndDate = 0;
  platform::DateTime maxDate = 0;
  platform::Currency TotalSumma = 0;
  platform::Currency CheckTotalSumm = 0;
  platform::Currency CurrentSumma = 0;
  std::string ID_PAC;
  std::string FPolis;
  std::string FSPolis;

  // Working tables.
  WorkTable tblL;
  WorkTable tblV;

 private:
  void resetRunState();
  void recordNodelessError(const std::string& text, int code);

  CheckHost& host_;
  std::filesystem::path programFolder_;
  std::filesystem::path tmpFolder_;
  ErrorJournal journal_;
  xml::Node FCurrentNode;
  std::mutex flkMutex_;
  LogicalControl* FFlk = nullptr;
  bool runStarted_ = false;
};

// File name part of a path without its extension.
std::string FileBaseName(const std::string& path);
// Removes every occurrence of the extension text from the name, ignoring letter case.
std::string removeExtensionText(const std::string& name, const std::string& extension);
// Path of the personal-data file of a main registry file, or empty.
std::string FindPersonalFile(const std::string& mainFileName);

}  // namespace flk::shell
