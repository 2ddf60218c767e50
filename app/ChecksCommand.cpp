/*
 * Reports which checks of the federal lists the rule tables raise for one year and month. The
 * arguments are settled first, then the lists are loaded, and the report is built only when they
 * hold something. Each way of failing returns its own exit code.
 */
#include "ChecksCommand.h"

#include <ostream>

#include "nsi/FederalChecks.h"
#include "platform/DateTime.h"
#include "shell/CommandLine.h"
#include "shell/ExitCode.h"
#include "tools/CheckCoverage.h"
#include "zorn200/FlkZorn200.h"

namespace flk::app {

int runChecksCommand(const std::vector<std::string>& arguments,
                     const std::filesystem::path& nsiFolder, std::ostream& out, std::ostream& err) {
  const platform::DateParts today = platform::decodeDate(platform::today());
  const shell::ChecksArguments parsed =
      shell::parseChecksArguments(arguments, today.year, today.month);
  if (!parsed.refusal.empty()) {
    err << "flk --checks: " << parsed.refusal
        << "\nЗапуск: flk --checks [--format text|tsv] [--period ГГГГ-ММ]" << std::endl;
    return shell::kExitBadCommandLine;
  }
  const nsi::FederalCheckList list = nsi::FederalCheckList::load(
      nsiFolder, [&err](std::string_view caption, std::string_view text) {
        err << caption << ": " << text << std::endl;
      });
  // What went wrong while loading has already gone to err through the callback; an empty list ends
  // the run before anything reaches out.
  if (list.empty()) {
    err << "В папке " << nsiFolder.string() << " нет перечней проверок Q015 и Q016" << std::endl;
    return shell::kExitStartupRefused;
  }
  const tools::CheckCoverage coverage = tools::buildCheckCoverage(
      list, parsed.year, parsed.month, zorn200::TFlkZorn200::raisedChecks().ids());
  if (parsed.tsv) {
    tools::writeCoverageTsv(coverage, out);
  } else {
    tools::writeCoverageText(coverage, out);
  }
  // A stream may show a write error only once its buffer is emptied, so the flush must precede the
  // test, or a full disk could pass as success.
  out.flush();
  return out ? shell::kExitChecked : shell::kExitResultNotWritten;
}

}  // namespace flk::app
