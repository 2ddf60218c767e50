#include "ConsoleMail.h"

#include <algorithm>
#include <iterator>

#include "protocol/ProtocolExport.h"
#include "protocol/SendProt.h"
#include "tools/MailSettings.h"

namespace flk::app {

namespace fs = std::filesystem;

std::optional<std::string> takeMailSwitch(std::vector<std::string>& arguments) {
  const auto at = std::find(arguments.begin(), arguments.end(), "--mail");
  if (at == arguments.end()) {
    return std::nullopt;
  }
  const bool named = std::next(at) != arguments.end();
  std::string address = named ? *std::next(at) : std::string();
  arguments.erase(at, std::next(at, named ? 2 : 1));
  return address;
}

void installConsoleMail(shell::CheckSession& session, std::string address) {
  session.protocols.consoleCheckDone = [address = std::move(address)](
                                           base::RunContext& run, const fs::path& resultFolder,
                                           const fs::path& registryArchive) {
    const std::string name = run.state().archiveName + ".OMS";
    protocol::ExportGridToOMS(run, resultFolder / name, resultFolder / registryArchive.filename());
    run.state().email = address;
    const fs::path settingsFile = run.programFolder() / "config.ini";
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
  };
}

}  // namespace flk::app
