#include "WindowFixture.h"

#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "gui/JournalModel.h"

namespace flk::test {
namespace {

// The folder the program unpacks archives in, under its own folder.
constexpr const char* kWorkFolder = "tmp";

}  // namespace

ProgramCopy::ProgramCopy() {
  // Other tests run the built program in its own folder meanwhile, and its work folder comes and
  // goes under the copy; the work folder is the one thing not copied.
  for (const auto& entry : std::filesystem::directory_iterator(FLK_PROGRAM_DIR)) {
    if (entry.path().filename() != kWorkFolder) {
      std::filesystem::copy(entry.path(), folder_.path() / entry.path().filename(),
                            std::filesystem::copy_options::recursive |
                                std::filesystem::copy_options::overwrite_existing);
    }
  }
}

void WindowTest::SetUp() {
  // The program starts with the suite's first test rather than in SetUpTestSuite: a suite set-up
  // that fails marks its tests skipped, and the test run would count them as such.
  if (program_) {
    return;
  }
  folder_ = std::make_unique<ProgramCopy>();
  auto program = std::make_unique<app::WindowProgram>(folder_->path());
  ASSERT_TRUE(program->start({}));
  program_ = std::move(program);
}

void WindowTest::TearDownTestSuite() {
  program_.reset();
  folder_.reset();
}

void WindowTest::TearDown() {
  if (!program_) {
    return;
  }
  EXPECT_TRUE(waitForCheck());
  if (auto* panel = window().findChild<gui::BatchPanel*>(); panel != nullptr) {
    QSignalSpy finished(panel, &gui::BatchPanel::runFinished);
    if (panel->isRunning()) {
      panel->stopRun();
      EXPECT_TRUE(finished.wait(120000));
    }
    panel->clearList();
    panel->setDialogs(std::make_unique<gui::SystemBatchDialogs>());
  }
  EXPECT_TRUE(answers.done()) << "a dialog the test expected did not appear";
  for (const auto& dialog : answers.unexpected) {
    ADD_FAILURE() << "unexpected dialog " << dialog;
  }
}

std::filesystem::path WindowTest::writeArchive(const gen::RegistryOptions& options) {
  return gen::writeSampleArchive(inbox.path(), options).archive;
}

gui::BatchPanel& WindowTest::batchPanel() {
  return *window().findChild<gui::BatchPanel*>();
}

ChosenBatch& WindowTest::fillBatch(const std::vector<std::filesystem::path>& archives,
                                   const std::filesystem::path& protocolFolder) {
  auto chosen = std::make_unique<ChosenBatch>();
  ChosenBatch& choices = *chosen;
  for (const auto& archive : archives) {
    choices.archives << QString::fromStdString(archive.string());
  }
  choices.folder = QString::fromStdString(protocolFolder.string());
  batchPanel().setDialogs(std::move(chosen));
  batchPanel().clearList();
  batchPanel().addFiles();
  batchPanel().chooseProtocolFolder();
  return choices;
}

void WindowTest::doubleClickBatchRow(int row) {
  if (!batchPanel().isVisible()) {
    window().action("menuBatch")->trigger();
  }
  auto* view = batchPanel().findChild<QTableView*>("batchList");
  const QPoint place = view->visualRect(view->model()->index(row, 0)).center();
  // An item view takes a double click on the item its press chose.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, place);
}

bool WindowTest::runBatch() {
  QSignalSpy started(&batchPanel(), &gui::BatchPanel::runStarted);
  QSignalSpy finished(&batchPanel(), &gui::BatchPanel::runFinished);
  batchPanel().startRun();
  return started.count() == 1 && finished.wait(120000);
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
