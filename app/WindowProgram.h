#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Wiring.h"
#include "batch/SessionChecker.h"
#include "gui/MainWindow.h"
#include "gui/WindowHost.h"
#include "gui/mail/MailCommands.h"
#include "shell/CheckSession.h"
#include "tools/Settings.h"

namespace flk::app {

// The window mode of the program: the splash while the reference books load, then the main
// window over a session wired like the console's. A QApplication must exist.
class WindowProgram {
 public:
  explicit WindowProgram(const platform::ProgramPlaces& places);
  // A program whose folder keeps everything beside it.
  explicit WindowProgram(const std::filesystem::path& programFolder);
  ~WindowProgram();
  WindowProgram(const WindowProgram&) = delete;
  WindowProgram& operator=(const WindowProgram&) = delete;

  // Start-up work with the splash; shows the main window and checks a first argument that names
  // an existing file. False when the program must end (update started, reference books missing).
  bool start(const std::vector<std::string>& arguments);

  gui::MainWindow& window() { return *window_; }
  shell::CheckSession& session() { return session_; }
  gui::WindowHost& host() { return host_; }

 private:
  // The mail commands and the batch panel of the main window.
  void attachCommands();

  gui::WindowHost host_;
  Engine engine_;
  shell::CheckSession session_;
  tools::Settings settings_;
  batch::SessionChecker batchChecker_;
  std::unique_ptr<gui::MainWindow> window_;
  std::unique_ptr<gui::mail::MailCommands> mail_;
};

// The whole window mode: application, program, message loop.
int runWindow(int argc, char** argv, const std::vector<std::string>& arguments,
              const platform::ProgramPlaces& places);

}  // namespace flk::app
