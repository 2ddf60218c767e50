#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "BatchCommand.h"
#include "ChecksCommand.h"
#include "ConsoleMail.h"
#include "Version.h"
#include "WindowProgram.h"
#include "Wiring.h"
#include "platform/ProgramFolder.h"
#include "shell/CommandLine.h"
#include "shell/ConsoleCheck.h"
#include "shell/ConsoleHost.h"
#include "shell/InterruptCleanup.h"

namespace {

int runConsole(std::vector<std::string> arguments) {
  flk::shell::ConsoleHost host(std::cout, std::cerr);
  try {
    const auto mailTo = flk::app::takeMailSwitch(arguments);
    flk::app::Engine engine;
    flk::shell::CheckSession session(host, flk::platform::programFolder(), true);
    flk::shell::removeOnInterrupt(session.tmpFolder());
    flk::app::wireSession(session, host, engine);
    if (mailTo) {
      flk::app::installConsoleMail(session, *mailTo);
    }
    return flk::shell::RunConsoleCheck(session, arguments);
  } catch (const std::exception& failure) {
    host.showMessage("Ошибка", failure.what());
  }
  return flk::shell::kExitNotChecked;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::cout << kProgramVersion << std::endl;
    return flk::shell::kExitChecked;
  }
  if (flk::shell::isChecksCommand(arguments)) {
    return flk::app::runChecksCommand(arguments, flk::platform::programFolder(), std::cout,
                                      std::cerr);
  }
  if (flk::app::isBatchCommand(arguments)) {
    return flk::app::runBatchCommand(arguments);
  }
  if (flk::shell::hasConsoleSwitch(arguments)) {
    return runConsole(arguments);
  }
  return flk::app::runWindow(argc, argv, arguments);
}
