#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "base/RunContext.h"
#include "xml/RecordFile.h"
#include "xml/Xml.h"

namespace flk::base {

enum class UpdateAnswer { Current, OutOfDate, EndProgram };

// Start-up services that live in higher layers; the program wires them.
struct StartupHooks {
  std::function<UpdateAnswer()> isNeedUpdate;
  std::function<void()> AutoUpdate;
  // Loads the reference books; false when the program must end.
  std::function<bool(RunContext&)> loadReferenceData;
};

// The reading roads of a registry file after its header was checked.
struct ReadingRoads {
  // Person loops of the personal-data ("L") and staff ("V") files.
  std::function<void(RunContext&, const xml::Document&)> readPersonalFile;
  std::function<void(RunContext&, const xml::Document&)> readStaffFile;
  // Logical check of a personal-data file after its person loop.
  std::function<void(RunContext&, const xml::Document&, const std::string& fileName)>
      checkPersonalFileLogically;
  // The same two for a personal-data file read person by person. False when a person turned out
  // unreadable: the findings are void and the whole document must be read instead.
  std::function<bool(RunContext&, const xml::RecordFile&)> readPersonalFileByRecords;
  std::function<bool(RunContext&, const xml::RecordFile&, const std::string& fileName)>
      checkPersonalFileByRecords;
  // Licences of the account's medical organisation, before a main file is read.
  std::function<void(RunContext&, const std::string& codeMo)> reloadLicences;
  // Main file of a current version: the whole check by the logical control.
  std::function<void(RunContext&, const xml::Document&, const std::string& fileName)>
      checkMainFileLogically;
  // The same check of a main file read record by record. False when a record turned out
  // unreadable: the check's findings are void and the whole document must be read instead.
  std::function<bool(RunContext&, const xml::RecordFile&, const std::string& fileName)>
      checkMainFileByRecords;
  // Main file of version "2.1" or "3.0": the format reading.
  std::function<void(RunContext&, const xml::Document&)> readMainFileFormat;
  // A run begins: state of the previous run's files is forgotten.
  std::function<void(RunContext&)> runStarted;
};

// Adds a step to a run's start, after the steps already there.
inline void addRunStartStep(ReadingRoads& roads, std::function<void(RunContext&)> step) {
  roads.runStarted = [previous = std::move(roads.runStarted),
                      step = std::move(step)](RunContext& run) {
    if (previous) {
      previous(run);
    }
    step(run);
  };
}

// Protocol files a run writes.
struct ProtocolHooks {
  std::function<bool(RunContext&, const std::filesystem::path&)> writePrintedProtocol;
  std::function<bool(RunContext&, const std::filesystem::path&)> exportJournalWorkbook;
  // The FLK_P protocol archive of the run written into the folder under the name the save
  // command gives it beside the registry archive; empty on success, otherwise why it failed.
  std::function<std::string(RunContext&, const std::filesystem::path& folder,
                            const std::filesystem::path& registryArchive)>
      writeProtocolArchive;
  // What the federal check a row's code names is; set once the reference data holds the fund's
  // check lists, and then the journal exports carry its description.
  CheckDescriber describeCheck;
  // The window's "create report" command, offered after a run without findings.
  std::function<void(RunContext&)> createReport;
  // A console check has left its protocol in the result folder (the outcome may be mailed).
  std::function<void(RunContext&, const std::filesystem::path& resultFolder,
                     const std::filesystem::path& registryArchive)>
      consoleCheckDone;
};

// The hooks the subsystems fill in a session.
struct RunHooks {
  StartupHooks startup;
  ReadingRoads roads;
  ProtocolHooks protocols;
};

}  // namespace flk::base
