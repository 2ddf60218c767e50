/*
 * Connects the session's protocol hooks to the functions that write the files. The hooks take the
 * run as an argument instead of capturing the session, so they work on the run they are called
 * with.
 */
#include "protocol/ProtocolHooks.h"

#include "protocol/JournalWorkbook.h"
#include "protocol/ProtocolExport.h"
#include "protocol/ReportCreate.h"
#include "protocol/WriteFailure.h"

namespace flk::protocol {

void installProtocolHooks(base::RunContext& session, PrintedProtocolSources sources) {
  session.hooks().protocols.writePrintedProtocol =
      [sources = std::move(sources)](base::RunContext& run, const std::filesystem::path& path) {
        return ReportCreate(run, path, sources).ok;
      };
  session.hooks().protocols.writeProtocolArchive = [](base::RunContext& run,
                                                      const std::filesystem::path& folder,
                                                      const std::filesystem::path& registry) {
    const std::string& archiveName = run.state().archiveName;
    // The ".OMS" target merely selects the archive form; the file lands in folder because the
    // registry path passed along has it as parent.
    return exportProtocol(run.journal(), archiveName, folder / (archiveName + ".OMS"),
                          folder / registry.filename())
        .error;
  };
  session.hooks().protocols.exportJournalWorkbook = [](base::RunContext& run,
                                                       const std::filesystem::path& path) {
    // The describer is looked up at each call, so one installed later is still used.
    if (exportJournalWorkbook(run.journal(), path, run.hooks().protocols.describeCheck)) {
      return true;
    }
    run.host().showMessage(kErrorCaption, writeFailureText(path));
    return false;
  };
}

}  // namespace flk::protocol
