#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "Version.h"
#include "WindowProgram.h"
#include "Wiring.h"
#include "platform/ProgramFolder.h"
#include "shell/ConsoleCheck.h"
#include "shell/ConsoleHost.h"

namespace {

int runConsole(const std::vector<std::string>& arguments) {
  flk::shell::ConsoleHost host(std::cout, std::cerr);
  try {
    flk::app::Engine engine;
    flk::shell::CheckSession session(host, flk::platform::programFolder(), true);
    flk::app::wireSession(session, host, engine);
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
  if (flk::shell::hasConsoleSwitch(arguments)) {
    return runConsole(arguments);
  }
  return flk::app::runWindow(argc, argv, arguments);
}
