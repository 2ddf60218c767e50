/*
 * Keeps one check session loaded for the object's whole life and sends generated archives through
 * it, turning the rows each run leaves in the session's journal into text.
 */
#include "ArchiveChecker.h"

#include <stdexcept>

#include "JournalText.h"
#include "gen/SampleArchive.h"
#include "shell/ConsoleCheck.h"

namespace flk::golden {

ArchiveChecker::ArchiveChecker(const std::filesystem::path& programFolder)
    : session_(host_, programFolder, true) {
  app::wireSession(session_, host_, engine_);
  // Set after the wiring, so that this answer stands, and before FormCreate, which then loads with
  // it in place.
  session_.startup.isNeedUpdate = [] { return shell::UpdateAnswer::Current; };
  if (!session_.FormCreate()) {
    // Throwing here means the destructor does not run, so FormClose is called just for a session
    // whose FormCreate succeeded.
    throw std::runtime_error("the reference set of " + programFolder.string() + " does not load");
  }
}

ArchiveChecker::~ArchiveChecker() {
  session_.FormClose();
}

std::string ArchiveChecker::journalOf(const JournalCase& journalCase,
                                      const std::filesystem::path& folder) {
  const gen::WrittenArchive written = gen::writeSampleArchive(folder, journalCase.options);
  shell::CheckArchiveInConsole(session_, written.archive.string());
  if (!session_.stopReason.empty()) {
    // The console writes no result for a run that stopped: there is no journal to compare.
    throw std::runtime_error("the check of " + written.archive.string() +
                             " stopped: " + session_.stopReason);
  }
  // The head takes the file name without its folder, so the text is the same wherever the archive
  // was written.
  return journalText(written.archive.filename().string() + ": " + describe(journalCase),
                     session_.journal().rows());
}

}  // namespace flk::golden
