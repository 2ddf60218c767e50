/*
 * Runs the check of one archive from the command line to the exit code. The arguments are parsed
 * before the session starts, then the archive is checked, the result is written, the
 * consoleCheckDone hook runs and the protocol archive follows if it was asked for. FormClose is
 * reached once FormCreate has succeeded, whether or not a result could be written.
 */
#include "shell/ConsoleCheck.h"

#include <exception>
#include <system_error>

#include "shell/ResultFile.h"

namespace flk::shell {
namespace {

// Writes the run's result: the certificate when the journal is empty, the log otherwise.
int writeResult(CheckSession& session, const ConsoleArguments& parsed, bool broken) {
  const std::string baseName = base::FileBaseName(parsed.archivePath);
  const auto pdf = parsed.resultFolder / (baseName + ".pdf");
  const auto log = parsed.resultFolder / (baseName + ".log");
  // One decision picks the target, the kind to remove and the writer, so the three cannot
  // disagree.
  const bool certified = session.journal().empty();
  const auto& target = certified ? pdf : log;
  const bool written =
      replaceResultOfKind(target, certified ? log : pdf, [&](const std::filesystem::path& file) {
        if (certified) {
          // An unset printer counts as a failed write and ends in kExitResultNotWritten.
          return session.protocols.writePrintedProtocol &&
                 session.protocols.writePrintedProtocol(session, file);
        }
        return base::writeJournalText(session.journal(), file, session.protocols.describeCheck);
      });
  if (!written) {
    session.host().showMessage("Ошибка", "Не удалось записать " + target.string());
    return kExitResultNotWritten;
  }
  // Tested after the write, so the result is already in the folder, and this code wins over a
  // broken run.
  if (!session.isUpdated) {
    return kExitStartupRefused;
  }
  return broken ? kExitNotChecked : kExitChecked;
}

}  // namespace

int RunConsoleCheck(CheckSession& session, const std::vector<std::string>& arguments) {
  const ConsoleArguments parsed = parseConsoleArguments(arguments);
  if (!parsed.refusal.empty()) {
    session.host().showMessage("Ошибка", parsed.refusal);
    return kExitBadCommandLine;
  }
  if (!session.FormCreate()) {
    return kExitStartupRefused;
  }
  const bool broken = CheckArchiveInConsole(session, parsed.archivePath);
  int exitCode = kExitNotChecked;
  if (!session.runStarted()) {
    session.host().showMessage("Ошибка", "Не указан архив для проверки");
  } else if (session.stopReason.empty()) {
    exitCode = writeResult(session, parsed, broken);
    if (session.protocols.consoleCheckDone) {
      session.protocols.consoleCheckDone(session, parsed.resultFolder, parsed.archivePath);
    }
    // Written after the mailing, which removes the protocol archive it attached.
    if (parsed.protocol &&
        !session.writeProtocolArchive(parsed.resultFolder, parsed.archivePath).empty() &&
        exitCode == kExitChecked) {
      // The exit code is tested last in the condition, so the archive is written after a broken
      // check too, but its failure replaces only a code of success.
      exitCode = kExitResultNotWritten;
    }
  }
  session.FormClose();
  return exitCode;
}

bool CheckArchiveInConsole(CheckSession& session, const std::string& archivePath) {
  try {
    session.BeginCheck(archivePath);
  } catch (const std::exception& failure) {
    // The findings so far still reach the log, and no certificate is issued for a broken run.
    session.SetCurrentNode({});
    // With the node cleared, writeLog leaves the element and file cells of this row unfilled.
    session.writeLog(std::string("Проверка прервана ошибкой: ") + failure.what(),
                     base::JournalCode::None);
    return true;
  }
  return false;
}

}  // namespace flk::shell
