#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "BatchCommand.h"
#include "ConsoleMail.h"
#include "Version.h"
#include "Wiring.h"
#include "platform/ProgramFolder.h"
#include "shell/ConsoleCheck.h"
#include "shell/ConsoleHost.h"

namespace {

int runConsole(std::vector<std::string> arguments) {
  flk::shell::ConsoleHost host(std::cout, std::cerr);
  try {
    const auto mailTo = flk::app::takeMailSwitch(arguments);
    flk::app::Engine engine;
    flk::shell::CheckSession session(host, flk::platform::programFolder(), true);
    flk::app::wireSession(session, host, engine);
    if (mailTo) {
      flk::app::installConsoleMail(session, *mailTo);
    }
    flk::shell::RunConsoleCheck(session, arguments);
  } catch (const std::exception& failure) {
    host.showMessage("Ошибка", failure.what());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::cout << kProgramVersion << std::endl;
    return 0;
  }
  if (flk::app::isBatchCommand(arguments)) {
    return flk::app::runBatchCommand(arguments);
  }
  if (flk::shell::hasConsoleSwitch(arguments)) {
    return runConsole(arguments);
  }
  std::cerr << "Оконный режим в этой сборке недоступен. Запуск проверки из консоли: flk "
               "<архив> /cons"
            << std::endl;
  return 2;
}
