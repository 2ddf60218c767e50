#include <Qsci/qsciscintilla.h>

#include <QTest>

#include "WindowFixture.h"
#include "gui/JournalModel.h"
#include "gui/QueryWindow.h"

namespace flk::test {
namespace {

// The pictures of the README: the main window after a check with findings and the query window
// with a result.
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

}  // namespace
}  // namespace flk::test
