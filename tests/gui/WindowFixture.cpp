#include "WindowFixture.h"

#include <QSignalSpy>
#include <QTest>

#include "gui/JournalModel.h"

namespace flk::test {

ProgramCopy::ProgramCopy() {
  std::filesystem::copy(
      FLK_PROGRAM_DIR, folder_.path(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

void WindowTest::SetUpTestSuite() {
  folder_ = std::make_unique<ProgramCopy>();
  program_ = std::make_unique<app::WindowProgram>(folder_->path());
  ASSERT_TRUE(program_->start({}));
}

void WindowTest::TearDownTestSuite() {
  program_.reset();
  folder_.reset();
}

void WindowTest::TearDown() {
  EXPECT_TRUE(waitForCheck());
  EXPECT_TRUE(answers.done()) << "a dialog the test expected did not appear";
  for (const auto& dialog : answers.unexpected) {
    ADD_FAILURE() << "unexpected dialog " << dialog;
  }
}

std::filesystem::path WindowTest::writeArchive(const gen::RegistryOptions& options) {
  return gen::writeSampleArchive(inbox.path(), options).archive;
}

bool WindowTest::waitForCheck(int timeoutMs) {
  if (!window().checkRunning()) {
    return true;
  }
  QSignalSpy finished(&window(), &gui::MainWindow::checkFinished);
  return finished.wait(timeoutMs);
}

std::vector<std::vector<std::string>> WindowTest::gridRows() const {
  const gui::JournalModel& model = *program_->window().journalModel();
  std::vector<std::vector<std::string>> rows;
  for (int row = 0; row < model.rowCount(); ++row) {
    std::vector<std::string> cells;
    for (int column = 0; column < model.columnCount(); ++column) {
      cells.push_back(model.index(row, column).data().toString().toStdString());
    }
    rows.push_back(cells);
  }
  return rows;
}

std::vector<std::vector<std::string>> WindowTest::journalRows() const {
  std::vector<std::vector<std::string>> rows;
  for (const auto& row : program_->session().journal().rows()) {
    const auto cells = base::journalCells(row);
    rows.emplace_back(cells.begin(), cells.end());
  }
  return rows;
}

}  // namespace flk::test
