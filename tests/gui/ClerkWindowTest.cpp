/*
 * Drives the clerk's window through its actions, keys and dialogs and compares what it shows with
 * the journal of the session behind it. The ClerkWindowTest cases share a fixture that owns the
 * running program: they start a check with BeginCheck and have to wait for it to end before
 * reading rows. The settings test builds two programs one after the other over the same folder,
 * and the signal test starts the program as a separate process. Where a modal dialog will open,
 * its answer is arranged beforehand, because the call that opens it does not return until the
 * dialog closes.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <csignal>
#include <thread>

#include "WindowFixture.h"
#include "gui/JournalFilterModel.h"
#include "gui/JournalModel.h"
#include "gui/RowDetailPanel.h"
#include "gui/XmlPanel.h"

extern char** environ;

namespace flk::test {
namespace {

using ClerkWindowTest = WindowTest;

// Three different faults give the journal rows to work with; the copy test needs at least three of
// them.
gen::RegistryOptions faultyRegistry() {
  gen::RegistryOptions options;
  options.records = 40;
  options.faults = {"wrong-sum", "unknown-code", "bad-date"};
  return options;
}

// The journal row as the text export writes it: cells joined by tabs.
std::string tabbed(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t cell = 0; cell < cells.size(); ++cell) {
    // The tab goes before each cell but the first, so none trails at the end of the line.
    line += (cell == 0 ? "" : "\t") + base::tabSeparatedCell(cells[cell]);
  }
  return line + "\n";
}

TEST_F(ClerkWindowTest, CtrlCCopiesTheSelectedRowsWholeWithTheCaptionRow) {
  window().BeginCheck(QString::fromStdString(writeArchive(faultyRegistry()).string()));
  ASSERT_TRUE(waitForCheck());
  const auto rows = journalRows();
  ASSERT_GE(rows.size(), 3u);
  QTableView* grid = window().journalView();
  EXPECT_EQ(grid->selectionMode(), QAbstractItemView::ExtendedSelection);
  grid->clearSelection();
  grid->selectRow(0);
  // Select without Clear keeps row 0 selected, and Rows widens the single index to the whole row.
  // Row 1 stays out, so the copy has to skip a row between two selected ones.
  grid->selectionModel()->select(grid->model()->index(2, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // Emptied first, so that text left by an earlier copy cannot pass for the result.
  QApplication::clipboard()->clear();
  window().activateWindow();
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  std::vector<std::string> captions;
  for (const auto& column : base::kJournalColumns) {
    captions.emplace_back(column.caption);
  }
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            tabbed(captions) + tabbed(rows[0]) + tabbed(rows[2]));
}

TEST_F(ClerkWindowTest, KeysReachTheirCommands) {
  EXPECT_EQ(window().action("menuOpen")->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_EQ(window().action("menuRecheck")->shortcut(), QKeySequence("F5"));
  EXPECT_EQ(window().action("menuSaveProtocol")->shortcut(), QKeySequence("Ctrl+S"));
  EXPECT_EQ(window().action("menuSave")->shortcut(), QKeySequence("Ctrl+Shift+S"));
  EXPECT_EQ(window().action("findInJournal")->shortcut(), QKeySequence("Ctrl+F"));
  EXPECT_EQ(window().action("cancelRun")->shortcut(), QKeySequence("Escape"));
  // Every menu and menu item has its own mnemonic letter.
  for (QAction* menu : window().menuBar()->actions()) {
    EXPECT_TRUE(menu->text().contains('&')) << menu->text().toStdString();
    // The set is new for each menu, so a letter may return in another menu but not within one.
    // Lowering the case makes "&S" and "&s" clash, and insert reports the repeat through its
    // second value.
    std::set<QChar> letters;
    for (QAction* item : menu->menu()->actions()) {
      if (item->isSeparator()) {
        continue;
      }
      const auto mark = item->text().indexOf('&');
      ASSERT_GE(mark, 0) << item->text().toStdString();
      EXPECT_TRUE(letters.insert(item->text().at(mark + 1).toLower()).second)
          << item->text().toStdString();
    }
  }

  window().activateWindow();
  // A widget has the keyboard focus just while its window is active, so hasFocus below would fail
  // without this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
  window().journalView()->setFocus();
  QTest::keyClick(&window(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(window().filterBox()->hasFocus());

  // F5 checks the archive of the journal shown again.
  const auto archive = writeArchive(faultyRegistry());
  window().BeginCheck(QString::fromStdString(archive.string()));
  ASSERT_TRUE(waitForCheck());
  // With the log emptied, the opening line checked below has to come from the second run.
  window().runLog()->clear();
  QTest::keyClick(&window(), Qt::Key_F5);
  ASSERT_TRUE(waitForCheck());
  EXPECT_TRUE(window().runLog()->toPlainText().startsWith("Начало проверки."));
  EXPECT_EQ(window().runState().archive(), archive);
  EXPECT_EQ(gridRows(), journalRows());
}

// The selected row in full beside its XML, the message among the columns seen first, and a cut
// cell's whole text as its tool tip.
TEST_F(ClerkWindowTest, SelectedRowIsReadInFullAndTheMessageIsSeenFirst) {
  window().resize(1366, 740);
  window().BeginCheck(QString::fromStdString(writeArchive(faultyRegistry()).string()));
  ASSERT_TRUE(waitForCheck());
  const auto& row = program().session().journal().rows().front();
  window().journalView()->selectRow(0);
  const QStringList shown = window().rowDetail()->shownTexts();
  EXPECT_EQ(shown.front().toStdString(), "Сообщение: " + row.colCOMMENT);
  EXPECT_TRUE(shown.contains(QString::fromStdString("Код ошибки: " + row.colOSHIB)));
  EXPECT_TRUE(window().rowDetail()->isVisibleTo(&window()));
  EXPECT_TRUE(window().xmlPanel()->isVisibleTo(&window()));

  QHeaderView* header = window().journalView()->horizontalHeader();
  // Index of the message column in the grid. Its left edge plus its width must not pass the
  // viewport's, so it can be read in full without scrolling sideways.
  const int message = 9;
  EXPECT_LE(header->sectionViewportPosition(message) + header->sectionSize(message),
            window().journalView()->viewport()->width());
  EXPECT_GE(header->sectionSize(message), 300);
}

TEST_F(ClerkWindowTest, FitsA1366x768ScreenWithEveryToolBarCommandShown) {
  const QSize available(1366, 728);
  window().resize(gui::MainWindow::defaultSize(available));
  // Runs the event loop for a moment, so that the resize and the new layout are done before
  // anything is measured.
  QTest::qWait(50);
  EXPECT_LE(window().width(), available.width());
  EXPECT_LE(window().height(), available.height());
  // The layout does not let the window shrink below this hint, so a hint larger than the screen
  // would defeat the default size.
  EXPECT_LE(window().minimumSizeHint().width(), available.width());
  EXPECT_LE(window().minimumSizeHint().height(), available.height());
  const QStatusBar* status = window().statusBar();
  EXPECT_TRUE(status->isVisible());
  EXPECT_LE(status->geometry().bottom(), window().height());
  auto* toolBar = window().findChild<QToolBar*>("ToolBar1");
  // The name Qt gives the button that appears on a tool bar when its commands do not fit. Missing
  // or hidden, it means that nothing was pushed out of sight.
  const auto* more = toolBar->findChild<QToolButton*>("qt_toolbar_ext_button");
  EXPECT_TRUE(more == nullptr || !more->isVisible());
  for (QAction* command : toolBar->actions()) {
    const QWidget* button = toolBar->widgetForAction(command);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible()) << command->toolTip().toStdString();
    EXPECT_LE(button->geometry().right(), toolBar->width()) << command->toolTip().toStdString();
  }
}

// The clerk's answer to the run's question is not the check's time.
TEST_F(ClerkWindowTest, ElapsedTimeStopsWhileTheQuestionWaits) {
  gen::RegistryOptions clean;
  clean.records = 10;
  // Set before the check starts, it fires in the event loop while the question is open and presses
  // No. Time counted during the wait would show in the panel as a second or two instead of
  // 0:00:00. The 2500 ms also come before the 3000 ms after which the answerer closes a dialog it
  // has no answer for.
  QTimer::singleShot(2500, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      box->button(QMessageBox::No)->click();
    }
  });
  window().BeginCheck(QString::fromStdString(writeArchive(clean).string()));
  ASSERT_TRUE(waitForCheck());
  EXPECT_EQ(window().statusPanel(0)->text(), "0:00:00");
  EXPECT_TRUE(window().statusPanel(1)->text().isEmpty());
  // The question was answered by the timer and not through the answerer's queue, so whatever the
  // answerer noted about it is dropped.
  answers.unexpected.clear();
}

// The window's own state of one session comes back in the next, from the user's configuration.
TEST(WindowSettings, GeometryColumnsFoldersAndRecentArchivesComeBack) {
  const QTemporaryDir configuration;
  // Applies to QSettings objects created from here on, so it has to come before the first program
  // is built.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configuration.path());
  ProgramCopy folder;
  TempFolder inbox;
  const std::filesystem::path protocols = inbox / "protocols";
  std::filesystem::create_directories(protocols);
  gen::RegistryOptions options;
  options.records = 10;
  options.faults.insert("wrong-sum");
  const auto archive = gen::writeSampleArchive(inbox / "in", options).archive;
  QList<int> journalSizes;
  {
    // The inner scope destroys the first program before the second one starts, so the second can
    // know the window's state just from what was stored.
    app::WindowProgram program(folder.path());
    ASSERT_TRUE(program.start({}));
    gui::MainWindow& window = program.window();
    window.resize(700, 500);
    window.journalView()->setColumnWidth(9, 333);
    auto* journal = window.findChild<QSplitter*>("journalSplitter");
    journal->setSizes({90, 400, 210});
    // A splitter fits the requested sizes to the space it has, so the sizes it really took are
    // read back for the comparison.
    journalSizes = journal->sizes();
    DialogAnswerer answers;
    // Queued before the action is triggered: the answerer's timer finds the file dialog while
    // trigger is still waiting on it.
    answers.chooseFile(QString::fromStdString(archive.string()));
    window.action("openRegistry")->trigger();
    window.waitForCheck();
    ASSERT_TRUE(answers.done());
    auto chosen = std::make_unique<ChosenBatch>();
    // Filled in before the move, which hands the object over to the panel.
    chosen->folder = QString::fromStdString(protocols.string());
    auto* panel = window.findChild<gui::BatchPanel*>();
    panel->setDialogs(std::move(chosen));
    panel->chooseProtocolFolder();
  }
  EXPECT_TRUE(std::filesystem::exists(configuration.path().toStdString() + "/flk/window.ini"));
  // The window's state belongs to the user's configuration, so no file with "window" in its name
  // may turn up beside the program.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    EXPECT_EQ(entry.path().filename().string().find("window"), std::string::npos);
  }

  app::WindowProgram program(folder.path());
  ASSERT_TRUE(program.start({}));
  gui::MainWindow& window = program.window();
  EXPECT_EQ(window.size(), QSize(700, 500));
  EXPECT_EQ(window.journalView()->columnWidth(9), 333);
  EXPECT_EQ(window.findChild<QSplitter*>("journalSplitter")->sizes(), journalSizes);
  ASSERT_EQ(window.recentMenu()->actions().size(), 1);
  // Compares just the end of the text, which leaves the menu free to put something before the
  // path.
  EXPECT_TRUE(window.recentMenu()->actions().front()->text().endsWith(
      QString::fromStdString(archive.string())));
  EXPECT_EQ(window.findChild<gui::BatchPanel*>()->protocolFolder().toStdString(),
            protocols.string() + "/");
  // The open dialog starts in the folder of the archive opened last.
  DialogAnswerer answers;
  QString shownFolder;
  // Reads the folder from inside the dialog's own event loop and then cancels. If no file dialog
  // is up after 300 ms, shownFolder stays empty and the comparison below fails; the answerer, with
  // nothing queued, closes such a dialog after 3000 ms, so the test does not hang.
  QTimer::singleShot(300, [&shownFolder] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      shownFolder = dialog->directory().absolutePath();
      dialog->reject();
    }
  });
  window.action("openRegistry")->trigger();
  EXPECT_EQ(shownFolder.toStdString(), (inbox / "in").string());
  // A recent archive is checked again from the File menu.
  window.recentMenu()->actions().front()->trigger();
  // The action returns while the check is still going on, hence the wait before the session's
  // state is read.
  EXPECT_TRUE(window.checkRunning());
  window.waitForCheck();
  EXPECT_EQ(program.session().state().archiveName, archive.stem().string());
  // The path holds for the whole process and the temporary folder goes away with this test, so
  // later tests are pointed to XDG_CONFIG_HOME.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                     QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")));
}

TEST(Translations, StandardButtonsAndDialogsSpeakRussian) {
  QMessageBox box(QMessageBox::Question, "Вопрос", "Продолжить?",
                  QMessageBox::Yes | QMessageBox::No);
  // The mnemonic mark is removed, so that the word alone is compared.
  EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), "Да");
  EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), "Нет");
  QFileDialog dialog;
  // A native dialog has no Qt button box to look into, so Qt's own dialog is asked for.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const auto* cancel = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
  EXPECT_EQ(cancel->text().remove('&'), "Отмена");
}

// Killed by SIGTERM, the window program removes its work folder as the console does.
TEST(WindowProgramSignals, TermRemovesTheWorkFolder) {
  ProgramCopy folder;
  TempFolder inbox;
  gen::RegistryOptions options;
  options.records = 50;
  options.faults.insert("wrong-sum");
  const auto archive = gen::writeSampleArchive(inbox.path(), options).archive;
  // argv takes pointers to writable characters, so the paths are kept in named strings that
  // outlive the call.
  std::string program = (folder.path() / "flk").string();
  std::string argument = archive.string();
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
  // The work folder is named after the child's process number, so its path is known just after the
  // spawn.
  const auto work = folder.path() / "tmp" / std::to_string(pid);
  // The child changes this folder while it is being looked at; the overloads with an error code
  // give an answer instead of throwing if it vanishes between the two calls.
  const auto unpacked = [&] {
    std::error_code ignored;
    return std::filesystem::exists(work, ignored) && !std::filesystem::is_empty(work, ignored);
  };
  // Up to 1200 waits of 100 ms, two minutes in all, ending as soon as files appear.
  for (int wait = 0; wait < 1200 && !unpacked(); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Without files in the work folder before the signal, its absence afterwards would prove
  // nothing.
  ASSERT_TRUE(unpacked());
  kill(pid, SIGTERM);
  int status = 0;
  // Waiting for the child's end comes before the folder is checked, so its cleanup is over by
  // then.
  waitpid(pid, &status, 0);
  // The program has to exit by itself with 128 + 15 = 143. A process ended by the signal's default
  // action would fail WIFEXITED.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
  EXPECT_FALSE(std::filesystem::exists(work));
}

}  // namespace
}  // namespace flk::test
