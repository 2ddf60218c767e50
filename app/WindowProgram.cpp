#include "WindowProgram.h"

#include <QApplication>

#include "Version.h"
#include "gui/SplashWindow.h"
#include "platform/ProgramFolder.h"

namespace flk::app {

WindowProgram::WindowProgram(const std::filesystem::path& programFolder)
    : session_(host_, programFolder, false) {
  wireSession(session_, host_, engine_);
}

WindowProgram::~WindowProgram() {
  window_.reset();
  session_.FormClose();
}

bool WindowProgram::start(const std::vector<std::string>& arguments) {
  gui::SplashWindow splash;
  splash.show();
  QApplication::setApplicationName("Проверка реестра");
  QApplication::processEvents();
  session_.startup.loadReferenceData = [this, &splash](base::RunContext& run) {
    nsi::ReferenceLoadUi ui;
    ui.showMessage = [this](std::string_view caption, std::string_view text) {
      host_.showMessage(caption, text);
    };
    ui.progress = [&splash](std::string_view label, int position, int maximum) {
      splash.setProgress(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())),
                         position, maximum);
      QApplication::processEvents();
    };
    return engine_.referenceData.LoadReferenceData(run.programFolder(), ui);
  };
  if (!session_.FormCreate()) {
    return false;
  }
  window_ = std::make_unique<gui::MainWindow>(session_, host_, engine_.referenceData.database(),
                                              kProgramVersion);
  window_->setWindowTitle(QString("Утилита ФЛК. (%1)").arg(kProgramVersion));
  session_.protocols.createReport = [this](base::RunContext&) {
    host_.runOnWindowThread([this] { window_->CreateRepBtnClick(); });
  };
  splash.close();
  window_->show();
  if (!arguments.empty() && !arguments.front().empty() &&
      std::filesystem::is_regular_file(arguments.front())) {
    window_->BeginCheck(QString::fromStdString(arguments.front()));
  }
  return true;
}

int runWindow(int argc, char** argv, const std::vector<std::string>& arguments) {
  QApplication application(argc, argv);
  QApplication::setWindowIcon(QIcon(":/flk/flk.png"));
  WindowProgram program(platform::programFolder());
  if (!program.start(arguments)) {
    return 0;
  }
  return QApplication::exec();
}

}  // namespace flk::app
