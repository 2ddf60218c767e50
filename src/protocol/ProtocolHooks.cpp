#include "protocol/ProtocolHooks.h"

#include "protocol/JournalWorkbook.h"
#include "protocol/ReportCreate.h"
#include "protocol/WriteFailure.h"

namespace flk::protocol {

void installProtocolHooks(shell::CheckSession& session, PrintedProtocolSources sources) {
  session.protocols.writePrintedProtocol =
      [sources = std::move(sources)](shell::CheckSession& run, const std::filesystem::path& path) {
        return ReportCreate(run, path, sources).ok;
      };
  session.protocols.exportJournalWorkbook = [](shell::CheckSession& run,
                                               const std::filesystem::path& path) {
    if (exportJournalWorkbook(run.journal(), path)) {
      return true;
    }
    run.host().showMessage(kErrorCaption, writeFailureText(path));
    return false;
  };
}

}  // namespace flk::protocol
