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
  // Cell texts of the grid's rows in model order, and the same of the session's journal.
  std::vector<std::vector<std::string>> gridRows() const;
  std::vector<std::vector<std::string>> journalRows() const;

  static inline std::unique_ptr<ProgramCopy> folder_;
  static inline std::unique_ptr<app::WindowProgram> program_;
  TempFolder inbox;
  DialogAnswerer answers;
};

}  // namespace flk::test
