/*
 * Picks the program's mode from the arguments and returns its exit code. The tests run in a fixed
 * order and the first match wins; arguments that match none open the window.
 */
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
#include "tools/ReferenceFolderSetting.h"

namespace {

// Works on its own copy of the arguments, since taking the mail switch erases from them.
int runConsole(std::vector<std::string> arguments, const flk::platform::ProgramPlaces& places) {
  flk::shell::ConsoleHost host(std::cout, std::cerr);
  try {
    const auto mail = flk::app::takeMailSwitch(arguments);
    if (!mail.refusal.empty()) {
      host.showMessage("Ошибка", mail.refusal);
      return flk::shell::kExitBadCommandLine;
    }
    // Declared before the session and so destroyed after it, as the session's hooks refer to the
    // engine.
    flk::app::Engine engine;
    flk::shell::CheckSession session(host, places, true);
    // Registered before wiring and checking, so the work folder is already known to the cleanup if
    // an interrupt comes during them.
    flk::shell::removeOnInterrupt(session.tmpFolder());
    flk::app::wireSession(session, host, engine);
    if (mail.address) {
      flk::app::installConsoleMail(session, *mail.address);
    }
    return flk::shell::RunConsoleCheck(session, arguments);
  } catch (const std::exception& failure) {
    // Reports the exception and falls through to kExitNotChecked.
    host.showMessage("Ошибка", failure.what());
  }
  return flk::shell::kExitNotChecked;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // Matches only as the sole argument, and is answered before the program folder and its settings
  // are looked up.
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::cout << kProgramVersion << std::endl;
    return flk::shell::kExitChecked;
  }
  const auto places = flk::tools::placesWithSettings(flk::platform::programFolder());
  if (flk::shell::isChecksCommand(arguments)) {
    return flk::app::runChecksCommand(arguments, places.referenceFolder, std::cout, std::cerr);
  }
  if (flk::app::isBatchCommand(arguments)) {
    return flk::app::runBatchCommand(arguments, places);
  }
  if (flk::shell::hasConsoleSwitch(arguments)) {
    return runConsole(arguments, places);
  }
  return flk::app::runWindow(argc, argv, arguments, places);
}
