#include "shell/ConsoleCheck.h"

#include <algorithm>
#include <exception>

#include "platform/TextEncoding.h"

namespace flk::shell {
namespace {

std::string withoutQuotes(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  return text;
}

}  // namespace

bool hasConsoleSwitch(const std::vector<std::string>& arguments) {
  return std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
    const std::string upper = platform::toUpperText(argument);
    return upper == "-CONS" || upper == "/CONS";
  });
}

ConsoleArguments parseConsoleArguments(const std::vector<std::string>& arguments) {
  ConsoleArguments parsed;
  parsed.archivePath = withoutQuotes(arguments.empty() ? std::string() : arguments[0]);
  const std::string second = arguments.size() > 1 ? arguments[1] : std::string();
  const std::string folder = platform::toUpperText(second) == "/CONS"
                                 ? std::filesystem::path(parsed.archivePath).parent_path().string()
                                 : withoutQuotes(second);
  parsed.resultFolder = folder;
  return parsed;
}

void RunConsoleCheck(CheckSession& session, const std::vector<std::string>& arguments) {
  if (!session.FormCreate()) {
    return;
  }
  const ConsoleArguments parsed = parseConsoleArguments(arguments);
  try {
    session.BeginCheck(parsed.archivePath);
  } catch (const std::exception& failure) {
    // The findings so far still reach the log, and no certificate is issued for a broken run.
    session.SetCurrentNode({});
    session.writeLog(std::string("Проверка прервана ошибкой: ") + failure.what(),
                     base::JournalCode::None);
  }
  if (session.runStarted()) {
    const std::string baseName = base::FileBaseName(parsed.archivePath);
    if (session.journal().empty()) {
      if (session.protocols.writePrintedProtocol) {
        session.protocols.writePrintedProtocol(session, parsed.resultFolder / (baseName + ".pdf"));
      }
    } else if (!base::writeJournalText(session.journal(),
                                       parsed.resultFolder / (baseName + ".log"))) {
      session.host().showMessage(
          "Ошибка", "Не удалось записать " + (parsed.resultFolder / (baseName + ".log")).string());
    }
    if (session.protocols.consoleCheckDone) {
      session.protocols.consoleCheckDone(session, parsed.resultFolder, parsed.archivePath);
    }
  } else {
    session.host().showMessage("Ошибка", "Не указан архив для проверки");
  }
  session.FormClose();
}

}  // namespace flk::shell
