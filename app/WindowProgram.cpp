#include "WindowProgram.h"

#include <QApplication>

#include "Version.h"
#include "gui/SplashWindow.h"
#include "gui/Translations.h"
#include "gui/batch/BatchPanel.h"
#include "shell/InterruptCleanup.h"

namespace flk::app {

WindowProgram::WindowProgram(const platform::ProgramPlaces& places)
    : session_(host_, places, false), settings_(places.settingsFile), batchChecker_(session_) {
  wireSession(session_, host_, engine_);
}

WindowProgram::WindowProgram(const std::filesystem::path& programFolder)
    : WindowProgram(platform::besideProgram(programFolder)) {}

WindowProgram::~WindowProgram() {
  mail_.reset();
  window_.reset();
  session_.FormClose();
}

bool WindowProgram::start(const std::vector<std::string>& arguments) {
  gui::SplashWindow splash;
  splash.show();
  QApplication::setApplicationName("Проверка реестра");
  QApplication::processEvents();
  // The run log exists with the main window only: what the loading says waits for it.
  std::vector<std::string> notices;
  session_.startup.loadReferenceData = [this, &splash, &notices](base::RunContext& run) {
    nsi::ReferenceLoadUi ui;
    ui.showMessage = [this](std::string_view caption, std::string_view text) {
      host_.showMessage(caption, text);
    };
    ui.progress = [&splash](std::string_view label, int position, int maximum) {
      splash.setProgress(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())),
                         position, maximum);
      QApplication::processEvents();
    };
    ui.notice = [&notices](std::string_view text) { notices.emplace_back(text); };
    return engine_.referenceData.LoadReferenceData(run.referenceFolder(), ui);
  };
  if (!session_.FormCreate()) {
    return false;
  }
  window_ = std::make_unique<gui::MainWindow>(session_, host_, engine_.referenceData.database(),
                                              kProgramVersion);
  window_->setWindowTitle(QString("Утилита ФЛК. (%1)").arg(kProgramVersion));
  session_.protocols.createReport = [this](base::RunContext&) {
    host_.runOnWindowThread([this] { window_->writeCertificate(); });
  };
  attachCommands();
  for (const std::string& notice : notices) {
    host_.logLine(notice);
  }
  splash.close();
  window_->show();
  if (!arguments.empty() && !arguments.front().empty() &&
      std::filesystem::is_regular_file(arguments.front())) {
    window_->BeginCheck(QString::fromStdString(arguments.front()));
  }
  return true;
}

void WindowProgram::attachCommands() {
  mail_ = std::make_unique<gui::mail::MailCommands>(settings_, window_.get());
  // The window writes the opened registry's protocol archive itself before the opened-protocol
  // step, so that step only mails it.
  window_->setHooks({[this] { mail_->showSettings(); }, [this] { mail_->sendProtocol(session_); },
                     [this] { mail_->sendProtocol(session_); }});
  // The panel checks on its own thread through the session; the window host brings what the
  // checks report to the window thread.
  // A batch and a single check share the session and its work folder: the window's run state
  // lets only one of them run.
  auto* panel = new gui::BatchPanel(batchChecker_, window_.get());
  panel->setRunGate([this](const QString& folder) { return window_->beginBatch(folder); });
  QObject::connect(panel, &gui::BatchPanel::runFinished, window_.get(),
                   [this, panel] { window_->endBatch(panel->lastCheckedArchive()); });
  QObject::connect(
      window_.get(), &gui::MainWindow::runStateChanged, panel,
      [panel](gui::RunMode mode) { panel->setStartAllowed(mode == gui::RunMode::Idle); });
  QObject::connect(window_.get(), &gui::MainWindow::batchStopRequested, panel,
                   &gui::BatchPanel::stopRun);
  QObject::connect(panel, &gui::BatchPanel::journalRequested, window_.get(),
                   [this](const QString& archive, const QString& folder) {
                     window_->openBatchJournal(archive, folder);
                   });
  window_->setBatchPanel(panel);
}

int runWindow(int argc, char** argv, const std::vector<std::string>& arguments,
              const platform::ProgramPlaces& places) {
  // Before the application starts its threads: they must leave the signals to the cleanup.
  shell::removeOnInterrupt(shell::workFolderOf(places.workRoot));
  QApplication application(argc, argv);
  QApplication::setWindowIcon(QIcon(":/flk/flk.png"));
  gui::installRussianTranslations();
  WindowProgram program(places);
  if (!program.start(arguments)) {
    return 0;
  }
  return QApplication::exec();
}

}  // namespace flk::app
