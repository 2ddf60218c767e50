#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DialogAnswerer.h"
#include "TestFolders.h"
#include "WindowProgram.h"
#include "gen/SampleArchive.h"
#include "gui/batch/BatchPanel.h"

namespace flk::test {

// A copy of the built program folder (reference books, updater), so that a test's work folder,
// settings and release file stay its own.
class ProgramCopy {
 public:
  ProgramCopy();
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  TempFolder folder_;
};

// The batch panel's choices, set by the test, and the messages the panel showed.
class ChosenBatch : public gui::BatchDialogs {
 public:
  QStringList chooseArchives(QWidget*) override { return archives; }
  QString chooseFolder(QWidget*) override { return folder; }
  QString chooseExportFile(QWidget*) override { return {}; }
  void showError(QWidget*, const QString& text) override { errors << text; }
  void openFolder(const QString&) override {}

  QStringList archives;
  QString folder;
  QStringList errors;
};

// The window program started once for the suite (by its first test) on its own program folder;
// each test gets an inbox for its archives and a dialog answerer.
class WindowTest : public ::testing::Test {
 protected:
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  app::WindowProgram& program() { return *program_; }
  gui::MainWindow& window() { return program_->window(); }
  std::filesystem::path writeArchive(const gen::RegistryOptions& options);
  // Waits until the running check has ended and its rows are shown.
  bool waitForCheck(int timeoutMs = 120000);
  gui::BatchPanel& batchPanel();
  // The panel's dialogs answer with these archives and this protocol folder from now on (until
  // the test ends); the archives are added to its list and the folder chosen.
  ChosenBatch& fillBatch(const std::vector<std::filesystem::path>& archives,
                         const std::filesystem::path& protocolFolder);
  // Double-clicks the row of the batch list as the clerk does (the panel is shown for it).
  void doubleClickBatchRow(int row);
  // Starts the panel's run and waits for its end; false when it did not start or end.
  bool runBatch();
  // Cell texts of the grid's rows in model order, and the same of the session's journal.
  std::vector<std::vector<std::string>> gridRows() const;
  std::vector<std::vector<std::string>> journalRows() const;

  static inline std::unique_ptr<ProgramCopy> folder_;
  static inline std::unique_ptr<app::WindowProgram> program_;
  TempFolder inbox;
  DialogAnswerer answers;
};

}  // namespace flk::test
