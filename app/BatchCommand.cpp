#include "BatchCommand.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <exception>
#include <filesystem>
#include <iostream>
#include <thread>

#include "Version.h"
#include "Wiring.h"
#include "batch/ConsoleBatch.h"
#include "batch/SessionChecker.h"
#include "batch/WorkerProtocol.h"
#include "platform/ProgramFolder.h"
#include "shell/ConsoleHost.h"
#include "tools/UpdateCheck.h"

namespace flk::app {
namespace {

constexpr const char* kBatchSwitch = "--batch";
constexpr const char* kWorkerSwitch = "--batch-worker";
constexpr const char* kProtocolSwitch = "--protocol";

std::atomic<bool> endRequested{false};

void requestEnd(int) {
  endRequested = true;
}

void installEndSignals() {
  struct sigaction action {};
  action.sa_handler = requestEnd;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    sigaction(signal, &action, nullptr);
  }
}

// A worker's face: it prints nothing, message boxes go to standard error.
class WorkerHost : public base::CheckHost {
 public:
  void consoleLine(std::string_view) override {}
  void logLine(std::string_view) override {}
  void journalRowAdded(const base::JournalRow&) override {}
  void journalCleared() override {}
  void progress(int, int) override {}
  void statusText(int, std::string_view) override {}
  void showMessage(std::string_view caption, std::string_view text) override {
    std::cerr << caption << ": " << text << std::endl;
  }
  bool askYesNo(std::string_view, std::string_view) override { return false; }
  void processEvents() override {}
};

// "--batch-worker RESULTDIR FOLDER [--protocol]", as the batch starts its workers.
int runWorker(const std::vector<std::string>& arguments) {
  const bool protocol = arguments.size() == 4 && arguments[3] == kProtocolSwitch;
  if (arguments.size() != 3 && !protocol) {
    return batch::kBatchNotRun;
  }
  // Answers go out on a descriptor of their own; anything else printed lands on standard error.
  const int replies = ::dup(STDOUT_FILENO);
  ::dup2(STDERR_FILENO, STDOUT_FILENO);
  WorkerHost host;
  try {
    Engine engine;
    shell::CheckSession session(host, platform::programFolder(), true);
    batch::endWithCoordinator(session.tmpFolder());
    wireSession(session, host, engine);
    // The batch found the program current before it started its workers.
    session.startup.isNeedUpdate = [] { return shell::UpdateAnswer::Current; };
    if (!session.FormCreate()) {
      return batch::kBatchNotRun;
    }
    batch::SessionChecker checker(session, protocol);
    const bool served =
        batch::serveChecks(checker, {arguments[2], arguments[1]}, std::cin, replies);
    session.FormClose();
    return served ? 0 : batch::kBatchNotRun;
  } catch (const std::exception& failure) {
    host.showMessage("Ошибка", failure.what());
    return batch::kBatchNotRun;
  }
}

int runBatch(const std::vector<std::string>& arguments) {
  std::string problem;
  const auto options = batch::parseBatchArguments({arguments.begin() + 1, arguments.end()},
                                                  std::thread::hardware_concurrency(), problem);
  if (!options) {
    std::cerr << "flk --batch: " << problem
              << "\nЗапуск: flk --batch ПАПКА_АРХИВОВ ПАПКА_ПРОТОКОЛОВ [--jobs N] [--watch] "
                 "[--protocol] [--kinds H,C,T,D...]"
              << std::endl;
    return batch::kBatchNotRun;
  }
  installEndSignals();
  // The update check runs once here: its answer file beside the program is not for several
  // processes at a time. A program that is not current checks nothing, so the batch cannot run.
  shell::ConsoleHost host(std::cout, std::cerr);
  const shell::UpdateAnswer answer =
      tools::isNeedUpdate(platform::programFolder(), kProgramVersion, host);
  if (answer != shell::UpdateAnswer::Current) {
    if (answer == shell::UpdateAnswer::OutOfDate) {
      host.showMessage("Ошибка", "Программа не обновлена");
    }
    return batch::kBatchNotRun;
  }
  const auto program = std::filesystem::read_symlink("/proc/self/exe");
  std::vector<std::string> workerArguments{kWorkerSwitch, options->resultFolder.string(),
                                           options->folder.string()};
  if (options->protocol) {
    workerArguments.emplace_back(kProtocolSwitch);
  }
  batch::ProcessPool pool({program, std::move(workerArguments)});
  return batch::runConsoleBatch(*options, pool, std::cout, std::cerr, endRequested);
}

}  // namespace

bool isBatchCommand(const std::vector<std::string>& arguments) {
  return !arguments.empty() && (arguments[0] == kBatchSwitch || arguments[0] == kWorkerSwitch);
}

int runBatchCommand(const std::vector<std::string>& arguments) {
  return arguments[0] == kWorkerSwitch ? runWorker(arguments) : runBatch(arguments);
}

}  // namespace flk::app
