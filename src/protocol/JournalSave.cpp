/*
 * Carries out the journal's save command for the filter picked in the dialog. The filter index
 * selects the extension and the writer: text and workbook go through reportWritten, which shows a
 * message on failure, while both remaining formats share ExportGridToOMS, whose result is passed
 * on unchanged.
 */
#include "protocol/JournalSave.h"

#include "protocol/JournalWorkbook.h"
#include "protocol/ProtocolExport.h"
#include "protocol/WriteFailure.h"

namespace flk::protocol {
namespace {

namespace fs = std::filesystem;

// Turns a writer's success flag into the caller's result: the path, or nothing once the user has
// been told.
std::optional<fs::path> reportWritten(base::RunContext& session, const fs::path& path,
                                      bool written) {
  if (!written) {
    session.host().showMessage(kErrorCaption, writeFailureText(path));
    return std::nullopt;
  }
  return path;
}

}  // namespace

std::optional<fs::path> saveJournal(base::RunContext& session, const std::string& chosenName,
                                    std::size_t filterIndex, const fs::path& registryArchivePath) {
  // An index outside the filter table writes nothing and shows no message.
  if (filterIndex >= kJournalSaveFilters.size()) {
    return std::nullopt;
  }
  const JournalSaveFilter& filter = kJournalSaveFilters[filterIndex];
  // With filter 2, "report" becomes "report.xls".
  const fs::path target = chosenName + filter.extension;
  const base::CheckDescriber& describe = session.hooks().protocols.describeCheck;
  switch (filter.format) {
    case JournalSaveFormat::Text:
      return reportWritten(session, target,
                           base::writeJournalText(session.journal(), target, describe));
    case JournalSaveFormat::Workbook:
      return reportWritten(session, target,
                           exportJournalWorkbook(session.journal(), target, describe));
    case JournalSaveFormat::Xml:
    case JournalSaveFormat::ProtocolArchive:
      return ExportGridToOMS(session, target, registryArchivePath);
  }
  return std::nullopt;
}

}  // namespace flk::protocol
