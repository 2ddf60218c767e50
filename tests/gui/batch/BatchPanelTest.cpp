/*
 * Tests the batch panel by itself, with an archive checker and dialogs supplied by the test.
 * GateChecker holds a check until it is released or stopped, which lets a test look at the panel
 * at a known point of a run; AnsweringDialogs supplies the chosen files and folders and collects
 * error texts. Checks run off the window thread, so tests turn the event loop through waitFor
 * until a cell or a signal count shows what they expect. The fixture empties the settings before
 * it builds its panel.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <condition_variable>
#include <functional>
#include <mutex>

#include "TestFolders.h"
#include "gui/UserSettings.h"
#include "gui/batch/BatchListModel.h"
#include "gui/batch/BatchPanel.h"

namespace flk::gui {
namespace {

namespace fs = std::filesystem;

// Holds each check until the test lets it go or the check is stopped; the archive named
// "fails" ends with findings.
class GateChecker : public batch::ArchiveChecker {
 public:
  // Outcomes are {1, true} for a stopped check, {1, false} for fails.OMS and {0, false} for the
  // rest, since the whole || expression is the condition of ?:. Setting stopRequested does not
  // wake the wait, so a stop has to call cancel() as well to end a check that is already held.
  batch::CheckOutcome check(const fs::path& archive, const fs::path&,
                            const std::atomic<bool>& stopRequested) override {
    std::unique_lock lock(mutex_);
    ++started_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_ > 0 || cancelled_ || stopRequested; });
    const bool stopped = cancelled_ || stopRequested;
    // The cancel is used up here, so it ends one check and the next one waits again. A stopped
    // check leaves released_ alone, as it did not use a permit.
    cancelled_ = false;
    if (!stopped) {
      --released_;
    }
    return {stopped || archive.filename() == "fails.OMS" ? 1u : 0u, stopped};
  }
  void cancel() override {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
    changed_.notify_all();
  }
  // Permits add up and may be given before the run: after release(2) the first two checks pass at
  // once and the third waits.
  void release(int checks) {
    const std::lock_guard lock(mutex_);
    released_ += checks;
    changed_.notify_all();
  }
  int started() {
    const std::lock_guard lock(mutex_);
    return started_;
  }

 private:
  // Guards the three values below, which the checking thread and the test's thread both touch.
  std::mutex mutex_;
  std::condition_variable changed_;
  int released_ = 0;
  int started_ = 0;
  bool cancelled_ = false;
};

// Dialog answers set by the test.
class AnsweringDialogs : public BatchDialogs {
 public:
  QStringList chooseArchives(QWidget*) override { return archives; }
  QString chooseFolder(QWidget*) override { return folder; }
  QString chooseExportFile(QWidget*) override { return exportFile; }
  void showError(QWidget*, const QString& text) override { errors << text; }
  void openFolder(const QString& opened) override { openedFolders << opened; }

  QStringList archives;
  QString folder;
  QString exportFile;
  QStringList errors;
  QStringList openedFolders;
};

// Each panel starts from empty settings: what one test chose must not steer the next.
class EmptySettings {
 public:
  // The work is in the constructor, so a member of this type clears the settings at its place in
  // the fixture's member order.
  EmptySettings() { UserSettings().clear(); }
};

// Wires the panel to the gate checker and the test's dialogs. The panel is given ownership of the
// dialogs; the fixture keeps a plain pointer, taken before the move, to set answers and read
// errors.
class BatchPanelTest : public ::testing::Test {
 protected:
  BatchPanelTest() {
    auto answers = std::make_unique<AnsweringDialogs>();
    dialogs = answers.get();
    panel.setDialogs(std::move(answers));
  }

  QAction* action(const char* name) const { return panel.findChild<QAction*>(name); }
  QAbstractItemModel* model() const { return panel.findChild<QTableView*>()->model(); }
  QString cell(int row, int column) const { return model()->index(row, column).data().toString(); }
  QColor background(int row, int column) const {
    return model()->index(row, column).data(Qt::BackgroundRole).value<QBrush>().color();
  }
  QStringList states() const {
    QStringList texts;
    for (int row = 0; row < model()->rowCount(); ++row) {
      texts << cell(row, 1);
    }
    return texts;
  }

  // Archives named by the list, added through the add-file command.
  void addArchives(const QStringList& names) {
    // Old answers go first, or the next add would offer earlier files again. The files are really
    // written because the panel leaves out paths that do not exist.
    dialogs->archives.clear();
    for (const QString& name : names) {
      const fs::path file = inbox / name.toStdString();
      flk::test::writeFile(file, "x");
      dialogs->archives << QString::fromStdString(file.string());
    }
    action("addFile")->trigger();
  }

  void chooseProtocolFolder(const fs::path& folder) {
    dialogs->folder = QString::fromStdString(folder.string());
    panel.findChild<QToolButton*>("chooseProtocolFolder")->click();
  }

  // Members are built in this order: the settings are cleared before the panel reads them, and the
  // checker exists before the panel that uses it and is destroyed after it.
  EmptySettings settings;
  flk::test::TempFolder inbox;
  flk::test::TempFolder protocols;
  GateChecker checker;
  BatchPanel panel{checker};
  AnsweringDialogs* dialogs = nullptr;
};

// Lets the window work until the condition holds; false when it did not within ten seconds.
template <typename Condition>
bool waitFor(Condition condition) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > 10000) {
      return false;
    }
    // qWait processes events, so updates sent from the checking thread can arrive here; a plain
    // sleep would hold them back.
    QTest::qWait(5);
  }
  return true;
}

// Commands that go off during a run. stopRun is left out since it goes the other way.
const QStringList kListCommands = {"clearList", "removeRow", "addFile",
                                   "addFolder", "startRun",  "exportList"};

TEST_F(BatchPanelTest, ToolBarCommandsInOrderWithTheirHintsAndTheListsCaptions) {
  const QStringList hints = {
      "Очистить список", "Убрать из списка",    "Добавить файл",    "Добавить все файлы из папки",
      "Начать проверку", "Остановить проверку", "Выгрузить в Excel"};
  QStringList shown;
  for (QAction* toolAction : panel.findChild<QToolBar*>()->actions()) {
    shown << toolAction->toolTip();
  }
  EXPECT_EQ(shown, hints);
  EXPECT_EQ(model()->headerData(0, Qt::Horizontal).toString(), "Имя файла");
  EXPECT_EQ(model()->headerData(1, Qt::Horizontal).toString(), "Состояние");
}

TEST_F(BatchPanelTest, AddsFilesAndFoldersRemovesOneSelectedRowAndClears) {
  addArchives({"HM1.OMS", "any.ZIP"});
  dialogs->archives = QStringList{QString::fromStdString((inbox / "missing.OMS").string())};
  action("addFile")->trigger();
  for (const char* name : {"in/HM2.OMS", "in/sub/HM3.oms", "in/sub/hm4.OMS"}) {
    fs::create_directories((inbox / name).parent_path());
    flk::test::writeFile(inbox / name, "x");
  }
  dialogs->folder = QString::fromStdString((inbox / "in").string());
  action("addFolder")->trigger();

  // The missing file adds no row. The folder gives HM2.OMS and, out of its subfolder, HM3.oms,
  // while hm4.OMS is left out: with the two files added first that makes 4 rows.
  ASSERT_EQ(model()->rowCount(), 4);
  EXPECT_EQ(cell(3, 0).toStdString(), (inbox / "in/sub/HM3.oms").string());
  EXPECT_EQ(states(), QStringList(4, "Очередь"));
  EXPECT_EQ(background(0, 0), QColor(252, 224, 81));
  EXPECT_EQ(background(0, 1), QColor(252, 224, 81));

  QTableView* view = panel.findChild<QTableView*>();
  view->selectRow(1);
  action("removeRow")->trigger();
  ASSERT_EQ(model()->rowCount(), 3);
  EXPECT_EQ(cell(1, 0).toStdString(), (inbox / "in/HM2.OMS").string());
  view->selectAll();
  action("removeRow")->trigger();  // only a single selected row is removed
  EXPECT_EQ(model()->rowCount(), 3);
  action("clearList")->trigger();
  EXPECT_EQ(model()->rowCount(), 0);
}

TEST_F(BatchPanelTest, RunsOnItsOwnThreadWithTheListCommandsOffAndColoursEachState) {
  addArchives({"HM1.OMS", "fails.OMS"});
  chooseProtocolFolder(protocols.path());
  EXPECT_EQ(panel.protocolFolder().toStdString(), protocols.path().string() + "/");
  QSignalSpy started(&panel, &BatchPanel::runStarted);
  QSignalSpy finished(&panel, &BatchPanel::runFinished);

  action("startRun")->trigger();
  EXPECT_EQ(started.count(), 1);
  // The check is held, and the window still paints its state.
  ASSERT_TRUE(waitFor([&] { return cell(0, 1) == "Проверка..."; }));
  EXPECT_EQ(background(0, 1), QColor(219, 232, 255));
  for (const QString& name : kListCommands) {
    EXPECT_FALSE(action(name.toUtf8().constData())->isEnabled()) << name.toStdString();
  }
  EXPECT_TRUE(action("stopRun")->isEnabled());

  checker.release(2);
  // A count also sees a signal that arrived before the wait began, which QSignalSpy::wait would
  // miss.
  ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
  EXPECT_EQ(states(),
            (QStringList{"Проверка успешно пройдена", "Проверка завершилась с ошибками"}));
  EXPECT_EQ(background(0, 0), QColor(152, 255, 152));
  EXPECT_EQ(background(1, 0), QColor(245, 210, 198));
  for (const QString& name : kListCommands) {
    EXPECT_TRUE(action(name.toUtf8().constData())->isEnabled()) << name.toStdString();
  }
}

TEST_F(BatchPanelTest, StopDuringTheThirdOfFiveReachesTheRunningCheck) {
  addArchives({"HM1.OMS", "HM2.OMS", "HM3.OMS", "HM4.OMS", "HM5.OMS"});
  chooseProtocolFolder(protocols.path());
  QSignalSpy finished(&panel, &BatchPanel::runFinished);
  // Two permits for five archives: the first two pass and HM3 is held. The stop ends HM3, which is
  // listed as failed, and HM4 and HM5 stay queued without reaching the checker, so started() is 3.
  checker.release(2);
  action("startRun")->trigger();
  ASSERT_TRUE(waitFor([&] { return cell(2, 1) == "Проверка..."; }));
  action("stopRun")->trigger();
  ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
  EXPECT_EQ(states(), (QStringList{"Проверка успешно пройдена", "Проверка успешно пройдена",
                                   "Проверка завершилась с ошибками", "Очередь", "Очередь"}));
  EXPECT_EQ(checker.started(), 3);
}

// A run that cannot start says what is missing and what to do, and checks nothing.
TEST_F(BatchPanelTest, ARunThatCannotStartSaysWhatIsMissing) {
  // The order matters, as all cases use one panel: the first relies on no folder having been
  // chosen, and the last chooses an existing folder so that only the empty list can be the reason.
  const struct {
    const char* what;
    std::function<void()> prepare;
    const char* told;
  } cases[] = {
      {"no folder", [] {}, "Не выбрана папка для протоколов."},
      {"folder gone", [&] { chooseProtocolFolder(protocols / "gone"); },
       "Папка для протоколов не найдена: "},
      {"nothing queued",
       [&] {
         action("clearList")->trigger();
         chooseProtocolFolder(protocols.path());
       },
       "В списке нет архивов в очереди на проверку."},
  };
  QSignalSpy started(&panel, &BatchPanel::runStarted);
  for (const auto& c : cases) {
    addArchives({"HM1.OMS"});
    c.prepare();
    // Cleared after prepare, so that the single message counted is the one from startRun.
    dialogs->errors.clear();
    action("startRun")->trigger();
    ASSERT_EQ(dialogs->errors.size(), 1) << c.what;
    EXPECT_TRUE(dialogs->errors.front().startsWith(QString::fromUtf8(c.told)))
        << dialogs->errors.front().toStdString();
  }
  QTest::qWait(50);
  EXPECT_EQ(started.count(), 0);
  EXPECT_EQ(checker.started(), 0);
}

TEST_F(BatchPanelTest, TheWindowDecidesWhetherARunMayStart) {
  addArchives({"HM1.OMS"});
  chooseProtocolFolder(protocols.path());
  QStringList asked;
  panel.setRunGate([&asked](const QString& folder) {
    asked << folder;
    return false;
  });
  QSignalSpy started(&panel, &BatchPanel::runStarted);
  action("startRun")->trigger();
  EXPECT_EQ(asked, QStringList{panel.protocolFolder()});
  panel.setStartAllowed(false);
  EXPECT_FALSE(action("startRun")->isEnabled());
  // With starting not allowed the panel does not even ask the gate: asked still has one entry.
  panel.startRun();
  EXPECT_EQ(asked.size(), 1);
  panel.setStartAllowed(true);
  EXPECT_TRUE(action("startRun")->isEnabled());
  QTest::qWait(50);
  EXPECT_EQ(started.count(), 0);
  EXPECT_EQ(checker.started(), 0);
}

TEST_F(BatchPanelTest, DoubleClickAsksForTheJournalOfACheckedRow) {
  addArchives({"HM1.OMS", "fails.OMS", "HM3.OMS"});
  chooseProtocolFolder(protocols.path());
  QSignalSpy finished(&panel, &BatchPanel::runFinished);
  QSignalSpy wanted(&panel, &BatchPanel::journalRequested);
  // One permit gives three kinds of row: HM1 passed, fails.OMS stopped while held, HM3 still
  // queued.
  checker.release(1);
  action("startRun")->trigger();
  ASSERT_TRUE(waitFor([&] { return cell(1, 1) == "Проверка..."; }));
  action("stopRun")->trigger();
  ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
  EXPECT_EQ(panel.lastCheckedArchive().toStdString(), (inbox / "fails.OMS").string());

  // The clicks are aimed at the middle of a row's rectangle, so the view has to be on screen and
  // laid out first.
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  auto* view = panel.findChild<QTableView*>();
  const auto doubleClick = [view](int row) {
    const QPoint place = view->visualRect(view->model()->index(row, 0)).center();
    // An item view takes a double click on the item its press chose.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, place);
  };
  doubleClick(0);
  ASSERT_EQ(wanted.count(), 1);
  EXPECT_EQ(wanted.front().at(0).toString().toStdString(), (inbox / "HM1.OMS").string());
  EXPECT_EQ(wanted.front().at(1).toString(), panel.protocolFolder());
  doubleClick(2);  // still queued: nothing to show yet
  EXPECT_EQ(wanted.count(), 1);
  ASSERT_EQ(dialogs->errors.size(), 1);
  EXPECT_TRUE(dialogs->errors.front().startsWith("Архив ещё не проверен"));
}

TEST_F(BatchPanelTest, ProtocolFolderFieldHasItsCaptionAndComesBackInTheNextPanel) {
  auto* caption = panel.findChild<QLabel*>("protocolFolderCaption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), "Папка для протоколов:");
  EXPECT_EQ(caption->buddy(), panel.findChild<QLineEdit*>("protocolFolder"));
  chooseProtocolFolder(protocols.path());
  // Built while the first panel still lives, so the folder has to be stored when it is chosen, not
  // when a panel closes.
  BatchPanel next(checker);
  EXPECT_EQ(next.protocolFolder(), panel.protocolFolder());
}

TEST_F(BatchPanelTest, ExportAppendsXlsToTheChosenNameAndReportsAFailedWrite) {
  addArchives({"HM1.OMS"});
  // Both names end up as list.xls: the suffix is added only where it is missing.
  for (const char* chosen : {"list", "list.xls"}) {
    dialogs->exportFile = QString::fromStdString((protocols / chosen).string());
    action("exportList")->trigger();
    const std::string written = flk::test::readFile(protocols / (std::string(chosen) + ".xls"));
    EXPECT_EQ(written.substr(0, 4), "\xD0\xCF\x11\xE0") << chosen;
  }
  // The parent folder does not exist, so the write fails. One error in total also shows that the
  // two exports before reported none.
  dialogs->exportFile = QString::fromStdString((protocols / "missing" / "list").string());
  action("exportList")->trigger();
  EXPECT_EQ(dialogs->errors.size(), 1);
}

TEST_F(BatchPanelTest, TheSecondFolderButtonOpensTheProtocolFolder) {
  panel.findChild<QToolButton*>("openProtocolFolder")->click();
  EXPECT_TRUE(dialogs->openedFolders.isEmpty());
  chooseProtocolFolder(protocols.path());
  panel.findChild<QToolButton*>("openProtocolFolder")->click();
  EXPECT_EQ(dialogs->openedFolders, QStringList{panel.protocolFolder()});
  EXPECT_TRUE(panel.findChild<QLineEdit*>("protocolFolder")->isReadOnly());
}

}  // namespace
}  // namespace flk::gui

// The order is needed: QApplication loads its platform plugin when built, so the variable is set
// before it, and a value given from outside is kept. The settings path is set before RUN_ALL_TESTS
// builds the first panel.
int main(int argc, char** argv) {
  // The panel is tested without a display, also when the test list is read.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  // The panel keeps its protocol folder in the user's settings: here in a folder of this run.
  const QTemporaryDir configuration;
  // configuration lives until main returns, so the folder outlasts the tests and is removed
  // afterwards.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configuration.path());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
