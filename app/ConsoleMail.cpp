/*
 * Takes the mail switch out of the console arguments and gives the session a step that exports the
 * protocol archive and mails it. The first function must run before the remaining arguments are
 * parsed; the second only stores the step, which works later on the run it is handed.
 */
#include "ConsoleMail.h"

#include <algorithm>
#include <iterator>
#include <system_error>

#include "protocol/ProtocolExport.h"
#include "protocol/SendProt.h"
#include "shell/CommandLine.h"
#include "tools/MailSettings.h"

namespace flk::app {

namespace fs = std::filesystem;

MailSwitch takeMailSwitch(std::vector<std::string>& arguments) {
  const auto at = std::find(arguments.begin(), arguments.end(), "--mail");
  if (at == arguments.end()) {
    return {};
  }
  // With "--mail" as the last argument this is the end iterator, so that test comes first and the
  // others may dereference it.
  const auto address = std::next(at);
  // An option or the console switch in the address's place means the address was left out.
  if (address == arguments.end() || address->empty() || address->front() == '-' ||
      shell::hasConsoleSwitch({*address})) {
    return {std::nullopt, "Не указан адрес для ключа --mail"};
  }
  MailSwitch taken{*address, {}};
  // The address was copied above, because erasing shifts the later arguments down: {"--mail", A,
  // B} becomes {B}.
  arguments.erase(at, std::next(address));
  return taken;
}

void installConsoleMail(shell::CheckSession& session, std::string address) {
  // The step outlives this call, so it owns its copy of the address.
  session.protocols.consoleCheckDone = [address = std::move(address)](
                                           base::RunContext& run, const fs::path& /*resultFolder*/,
                                           const fs::path& registryArchive) {
    const std::string name = run.state().archiveName + ".OMS";
    // With an error code the call does not throw when the folder cannot be created.
    std::error_code ignored;
    fs::create_directories(run.tmpFolder(), ignored);
    protocol::ExportGridToOMS(run, run.tmpFolder() / name,
                              run.tmpFolder() / registryArchive.filename());
    // SendProt gets the run and the services but no address, so the recipient must be in the run's
    // state beforehand.
    run.state().email = address;
    const fs::path settingsFile = run.settingsFile();
    const protocol::MailServices services{
        [] { return std::optional<std::string>(); },
        [settingsFile] { return tools::readMailAccount(tools::Settings(settingsFile)); },
        {}};
    const auto result = protocol::SendProt(run, services);
    if (result.sent) {
      run.host().consoleLine(std::string(protocol::kLetterSent) + address);
    } else {
      run.host().showMessage({}, std::string(protocol::kLetterNotSent) + " " + result.reason);
    }
    return result.sent;
  };
}

}  // namespace flk::app
