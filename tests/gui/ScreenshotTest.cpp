#include <Qsci/qsciscintilla.h>

#include <QSignalSpy>
#include <QTest>

#include "WindowFixture.h"
#include "gui/JournalModel.h"
#include "gui/QueryWindow.h"
#include "gui/batch/BatchListModel.h"
#include "gui/batch/BatchPanel.h"

namespace flk::test {
namespace {

// The pictures of the README: the main window after a check with findings, the query window
// with a result and the batch panel after a run.
using Screenshot = WindowTest;

void save(QWidget& widget, const std::string& name) {
  const std::filesystem::path folder = FLK_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  widget.grab().save(QString::fromStdString((folder / name).string()));
}

TEST_F(Screenshot, MainWindowAfterACheckWithFindings) {
  gen::RegistryOptions options;
  options.records = 80;
  options.faults = {"wrong-sum", "unknown-code", "bad-date", "wrong-snils", "missing-element"};
  window().resize(1280, 800);
  window().BeginCheck(QString::fromStdString(writeArchive(options).string()));
  ASSERT_TRUE(waitForCheck());
  window().journalView()->selectRow(2);
  save(window(), "main-window.png");
  EXPECT_GT(window().journalModel()->rowCount(), 3);
}

TEST_F(Screenshot, QueryWindowWithAResult) {
  window().action("menuQuery")->trigger();
  gui::QueryWindow* query = window().queryWindows().back().data();
  query->resize(900, 560);
  query->loadLicenceScript();
  query->run();
  save(*query, "query-window.png");
  query->pages()->setCurrentIndex(0);
  save(*query, "query-editor.png");
  query->close();
}

// The batch panel's choices: the archives and the protocol folder of the picture.
class ChosenBatch : public gui::BatchDialogs {
 public:
  ChosenBatch(QStringList archives, QString folder)
      : archives_(std::move(archives)), folder_(std::move(folder)) {}
  QStringList chooseArchives(QWidget*) override { return archives_; }
  QString chooseFolder(QWidget*) override { return folder_; }
  QString chooseExportFile(QWidget*) override { return {}; }
  void showError(QWidget*, const QString&) override {}
  void openFolder(const QString&) override {}

 private:
  QStringList archives_;
  QString folder_;
};

TEST_F(Screenshot, BatchPanelAfterARun) {
  auto* panel = window().findChild<gui::BatchPanel*>();
  ASSERT_NE(panel, nullptr);
  QStringList archives;
  for (int packet = 1; packet <= 3; ++packet) {
    gen::RegistryOptions options;
    options.records = 20;
    options.packet = packet;
    if (packet != 2) {
      options.faults.insert("wrong-sum");
    }
    archives << QString::fromStdString(writeArchive(options).string());
  }
  const std::filesystem::path protocols = inbox / "protocols";
  std::filesystem::create_directories(protocols);
  panel->setDialogs(
      std::make_unique<ChosenBatch>(archives, QString::fromStdString(protocols.string())));
  panel->addFiles();
  panel->chooseProtocolFolder();
  window().resize(1280, 800);
  window().action("menuBatch")->trigger();
  QSignalSpy finished(panel, &gui::BatchPanel::runFinished);
  panel->startRun();
  ASSERT_TRUE(finished.wait(120000));
  // The grid holds the last archive's rows once the panel is idle again.
  EXPECT_EQ(gridRows(), journalRows());
  EXPECT_FALSE(journalRows().empty());
  std::vector<batch::RowState> states;
  for (const auto& row : panel->model().list().rows()) {
    states.push_back(row.state);
  }
  EXPECT_EQ(states, (std::vector{batch::RowState::Failed, batch::RowState::Passed,
                                 batch::RowState::Failed}));
  save(window(), "batch-panel.png");

  window().action("menuBatch")->trigger();
  panel->clearList();
  panel->setDialogs(std::make_unique<gui::SystemBatchDialogs>());
}

}  // namespace
}  // namespace flk::test
