#include <Qsci/qsciscintilla.h>

#include <QSignalSpy>
#include <QTest>

#include "WindowFixture.h"
#include "gui/JournalModel.h"
#include "gui/QueryWindow.h"
#include "gui/RowDetailPanel.h"
#include "gui/batch/BatchListModel.h"
#include "gui/batch/BatchPanel.h"

namespace flk::test {
namespace {

// The pictures of the README: the main window after a check with findings, the query window
// with a result and the batch panel after a run.
using Screenshot = WindowTest;

// The pictures show the window as it is on a 1366x768 screen.
constexpr QSize kScreen(1366, 768);

void save(QWidget& widget, const std::string& name) {
  const std::filesystem::path folder = FLK_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  // The layout takes in what the run changed (its panel hidden) before the picture.
  QTest::qWait(50);
  widget.grab().save(QString::fromStdString((folder / name).string()));
}

TEST_F(Screenshot, MainWindowAfterACheckWithFindings) {
  gen::RegistryOptions options;
  options.records = 80;
  options.faults = {"wrong-sum", "unknown-code", "bad-date", "wrong-snils", "missing-element"};
  window().resize(kScreen);
  window().BeginCheck(QString::fromStdString(writeArchive(options).string()));
  ASSERT_TRUE(waitForCheck());
  window().journalView()->selectRow(2);
  EXPECT_TRUE(window().rowDetail()->isVisibleTo(&window()));
  save(window(), "main-window.png");

  EXPECT_GT(window().journalModel()->rowCount(), 3);
}

TEST_F(Screenshot, QueryWindowWithAResult) {
  window().action("menuQuery")->trigger();
  gui::QueryWindow* query = window().queryWindows().back().data();
  query->resize(kScreen);
  query->loadLicenceScript();
  query->run();
  query->waitForQuery();
  save(*query, "query-window.png");
  query->pages()->setCurrentIndex(0);
  save(*query, "query-editor.png");
  query->close();
}

TEST_F(Screenshot, BatchPanelAfterARun) {
  gui::BatchPanel* panel = &batchPanel();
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
  std::vector<std::filesystem::path> files;
  for (const QString& archive : archives) {
    files.emplace_back(archive.toStdString());
  }
  fillBatch(files, protocols);
  window().resize(kScreen);
  window().action("menuBatch")->trigger();
  ASSERT_TRUE(runBatch());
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
}

}  // namespace
}  // namespace flk::test
