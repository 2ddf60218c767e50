/*
 * Runs the main window's commands from the trigger to their results: the grid, the status panels,
 * the enabled commands and the files written. Generated archives reach the window through the file
 * dialog, a drop or a direct BeginCheck. The dialogs are modal, so a test queues its answers
 * before it triggers the command that opens them. A check goes on after its command has returned,
 * so waitForCheck stands before the final results are read, and what is read before it shows the
 * window at work.
 */
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include "Version.h"
#include "WindowFixture.h"
#include "gui/JournalModel.h"
#include "gui/RunPanel.h"
#include "gui/batch/BatchPanel.h"

namespace flk::test {
namespace {

using MainWindowTest = WindowTest;

// The faults of one case go into a single archive together. An empty outcome expects the panel to
// be blank.
struct OpenCase {
  std::vector<std::string> faults;
  // What the third status panel says after the run.
  std::string outcome;
};

TEST_F(MainWindowTest, OpenCommandShowsExactlyTheJournalAndTheOutcome) {
  // The first case joins three faults and still expects a blank panel, although its journal has
  // rows. The other three have one fault and a message of their own.
  const OpenCase cases[] = {
      {{"wrong-sum", "unknown-code", "missing-element"}, ""},
      {{"wrong-filename"}, "Недопустимое имя файла *.xml"},
      {{"bad-archive-name"}, "Недопустимое имя файла"},
      {{"extra-file"},
       "Ошибка количества файлов. Полученный архив содержит ошибочное количество файлов. "
       "Дальнейшая проверка невозможна"},
  };
  // The cases run one after another in the same window, so the comparisons also show that no rows
  // or outcome of the previous run remain.
  for (const auto& c : cases) {
    gen::RegistryOptions options;
    options.records = 60;
    options.faults.insert(c.faults.begin(), c.faults.end());
    const auto archive = writeArchive(options);
    answers.chooseFile(QString::fromStdString(archive.string()));
    window().action("openRegistry")->trigger();
    ASSERT_TRUE(waitForCheck());
    EXPECT_FALSE(journalRows().empty());
    EXPECT_EQ(gridRows(), journalRows()) << c.faults.front();
    EXPECT_EQ(window().statusPanel(2)->text().toStdString(), c.outcome) << c.faults.front();
    EXPECT_TRUE(window().statusPanel(0)->text().contains(':'));
    EXPECT_FALSE(window().runPanel()->isVisible());
    EXPECT_FALSE(window().createReportAction()->isEnabled());
    EXPECT_TRUE(window().action("openRegistry")->isEnabled());
    // Only the end of the log is compared, since other lines may stand before it. With three
    // journal rows the last line must end in "ошибок: 3".
    EXPECT_TRUE(window().runLog()->toPlainText().endsWith(
        QString("Проверка закончена. Найдено ошибок: %1").arg(journalRows().size())));
  }
}

TEST_F(MainWindowTest, MenuOpenLeavesBatchModeOff) {
  // Set beforehand, so that the false found after the run can come only from the command.
  program().session().isMassCheck = true;
  gen::RegistryOptions options;
  options.records = 10;
  options.faults.insert("wrong-sum");
  answers.chooseFile(QString::fromStdString(writeArchive(options).string()));
  window().action("menuOpen")->trigger();
  ASSERT_TRUE(waitForCheck());
  EXPECT_FALSE(program().session().isMassCheck);
  EXPECT_EQ(gridRows(), journalRows());
}

TEST_F(MainWindowTest, CleanArchiveShowsTheReportButtonAndWritesThePdf) {
  gen::RegistryOptions options;
  options.records = 30;
  const auto archive = writeArchive(options);
  // The three answers follow the order of the dialogs: the archive to open, the question after a
  // clean check, the name for the PDF. The last two dialogs come up while waitForCheck runs.
  answers.chooseFile(QString::fromStdString(archive.string()));
  answers.pressYes();
  answers.chooseFile(QString::fromStdString((inbox / "protocol.pdf").string()), 0);
  window().action("openRegistry")->trigger();
  ASSERT_TRUE(waitForCheck());
  ASSERT_TRUE(answers.done());
  EXPECT_EQ(answers.messages.at(0),
            "Сохранить протокол?|Файл успешно прошел ФЛК. Сохранить протокол об успешном "
            "прохождении ФЛК?");
  EXPECT_TRUE(window().createReportAction()->isEnabled());
  EXPECT_EQ(window().journalModel()->rowCount(), 0);
  // The extension is added even to a name that already has it: "protocol.pdf" becomes
  // "protocol.pdf.pdf", and "again" below becomes "again.pdf".
  EXPECT_EQ(readFile(inbox / "protocol.pdf.pdf").substr(0, 5), "%PDF-");

  // The button writes the protocol again; the next run disables it.
  answers.chooseFile(QString::fromStdString((inbox / "again").string()), 0);
  window().createReportAction()->trigger();
  EXPECT_EQ(readFile(inbox / "again.pdf").substr(0, 5), "%PDF-");
  gen::RegistryOptions faulty = options;
  faulty.faults.insert("wrong-sum");
  faulty.packet = 2;
  window().BeginCheck(QString::fromStdString(writeArchive(faulty).string()));
  // Looked at twice: here the start of a run must already have taken the report away, and after
  // the wait the faulty result must not bring it back.
  EXPECT_FALSE(window().createReportAction()->isEnabled());
  ASSERT_TRUE(waitForCheck());
  EXPECT_FALSE(window().createReportAction()->isEnabled());
}

TEST_F(MainWindowTest, CancelStopsALargeCheckAndTheWindowStaysLive) {
  gen::RegistryOptions options;
  // Large enough for the check to be still reading when the cancel button is clicked.
  options.records = 100000;
  const auto archive = writeArchive(options);
  // Emptied first, so that the speed text awaited below can come only from this run.
  window().statusPanel(1)->clear();
  window().BeginCheck(QString::fromStdString(archive.string()));
  // "Загрузка..." stands in the middle of the window while the archive unpacks.
  const auto* loading = window().findChild<QWidget*>("Panel2");
  ASSERT_TRUE(QTest::qWaitFor([&] { return loading->isVisible(); }, 120000));
  const QWidget* centre = window().centralWidget();
  // One pixel is left for integer rounding. A centre widget 101 wide has its middle at 50, while a
  // panel 24 wide placed at 38 covers 38 to 61 and has its middle at 49.
  EXPECT_LE((loading->geometry().center() - centre->rect().center()).manhattanLength(), 1);
  QProgressBar* records = window().runPanel()->recordProgress();
  // The window keeps painting the progress and, each second, the reading speed while the
  // worker reads.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return records->value() > 100 && !window().statusPanel(1)->text().isEmpty(); },
      120000));
  // The run panel takes the place of the loading text, and the commands that would start a second
  // check are off meanwhile.
  EXPECT_TRUE(window().runPanel()->isVisible());
  EXPECT_FALSE(loading->isVisible());
  EXPECT_FALSE(window().action("openRegistry")->isEnabled());
  EXPECT_FALSE(window().action("menuOpen")->isEnabled());
  QTest::mouseClick(window().runPanel()->cancelButton(), Qt::LeftButton);
  // The click does not stand for the end of the check; the rows and panels below are final after
  // this wait.
  ASSERT_TRUE(waitForCheck());
  ASSERT_FALSE(journalRows().empty());
  EXPECT_EQ(journalRows().back().back(), "Проверка прервана");
  EXPECT_EQ(window().statusPanel(2)->text(), "Проверка прервана");
  // Hours, minutes and seconds with two digits for the last two: "0:00:07" matches, "0:7" does
  // not.
  EXPECT_TRUE(
      QRegularExpression(R"(^\d+:\d\d:\d\d$)").match(window().statusPanel(0)->text()).hasMatch())
      << window().statusPanel(0)->text().toStdString();
  // The speed belongs to a running check.
  EXPECT_TRUE(window().statusPanel(1)->text().isEmpty())
      << window().statusPanel(1)->text().toStdString();
  // The bar staying short of its maximum shows that the run ended before the last record.
  EXPECT_LT(records->value(), records->maximum());
  EXPECT_EQ(gridRows(), journalRows());
}

TEST_F(MainWindowTest, DroppedFileStartsACheck) {
  gen::RegistryOptions options;
  options.records = 20;
  options.faults.insert("unknown-code");
  const auto archive = writeArchive(options);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(archive.string()))});
  const QPoint centre = window().rect().center();
  // Qt offers a drop to a widget that has accepted the drag before it. The events are sent by hand
  // here, so the test checks the acceptance itself. Both events point to data, which has to
  // outlive them.
  QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window(), &drop);
  ASSERT_TRUE(waitForCheck());
  EXPECT_EQ(gridRows(), journalRows());
  const auto rows = journalRows();
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const auto& row) {
    return row.back().find("V021") != std::string::npos;
  }));
}

TEST_F(MainWindowTest, ClearJournalEmptiesTheGridAndTheCodeList) {
  gen::RegistryOptions options;
  options.records = 10;
  options.faults.insert("wrong-sum");
  window().BeginCheck(QString::fromStdString(writeArchive(options).string()));
  ASSERT_TRUE(waitForCheck());
  ASSERT_GT(window().journalModel()->rowCount(), 0);
  window().action("clearJournal")->trigger();
  EXPECT_EQ(window().journalModel()->rowCount(), 0);
  EXPECT_TRUE(program().session().journal().empty());
}

TEST_F(MainWindowTest, SaveDialogWritesTheProtocolArchiveBesideTheRegistry) {
  gen::RegistryOptions options;
  options.records = 10;
  options.faults.insert("wrong-sum");
  const auto archive = writeArchive(options);
  window().BeginCheck(QString::fromStdString(archive.string()));
  ASSERT_TRUE(waitForCheck());
  // The chosen name gives just the folder: no file called "report" appears, and the protocol gets
  // a name made from the archive's.
  answers.chooseFile(QString::fromStdString((inbox / "report").string()));
  window().action("saveProtocol")->trigger();
  // "F" replaces the first letter of the archive's name: for an archive HM1.OMS the protocol is
  // FM1.OMS.
  const std::string protocol = "F" + archive.stem().string().substr(1) + ".OMS";
  EXPECT_TRUE(std::filesystem::exists(inbox / protocol));
  EXPECT_FALSE(std::filesystem::exists(inbox / "report"));
  EXPECT_EQ(window().statusPanel(2)->text().toStdString(),
            "Журнал сохранен в:" + (inbox / protocol).string());
  // With the second filter the chosen name is kept and ".XML" is added to it, so "p.xml" becomes
  // "p.xml.XML".
  answers.chooseFile(QString::fromStdString((inbox / "p.xml").string()), 1);
  window().action("menuSave")->trigger();
  EXPECT_TRUE(std::filesystem::exists(inbox / "p.xml.XML"));
  // Ctrl+S writes the protocol archive to its place without asking.
  std::filesystem::remove(inbox / protocol);
  window().action("menuSaveProtocol")->trigger();
  // The file was removed just before, so finding it again proves a new write. No answer was queued
  // for this command.
  EXPECT_TRUE(std::filesystem::exists(inbox / protocol));
}

TEST_F(MainWindowTest, ProgramAttachesTheMailCommandsAndTheBatchPanel) {
  for (const char* name : {"menuSettings", "sendProtocol", "openSaveSend", "menuBatch"}) {
    EXPECT_TRUE(window().action(name)->isEnabled()) << name;
  }
  auto* panel = window().findChild<gui::BatchPanel*>();
  ASSERT_NE(panel, nullptr);
  // The window is told of a batch although the panel runs none. The signal emitted by hand then
  // plays its end, which shows that the panel's runFinished is connected to the window.
  ASSERT_TRUE(window().beginBatch("/"));
  EXPECT_FALSE(window().action("menuOpen")->isEnabled());
  emit panel->runFinished();
  EXPECT_TRUE(window().action("menuOpen")->isEnabled());
}

TEST_F(MainWindowTest, CommandsWithoutTheirPartsAreDisabledUntilHooked) {
  window().setHooks({});
  window().setBatchPanel(nullptr);
  EXPECT_FALSE(window().action("menuSettings")->isEnabled());
  EXPECT_FALSE(window().action("sendProtocol")->isEnabled());
  EXPECT_FALSE(window().action("openSaveSend")->isEnabled());
  EXPECT_FALSE(window().action("menuBatch")->isEnabled());
  int settings = 0;
  int sent = 0;
  // Both sending hooks raise the same counter, so the final count of 1 shows that the menu command
  // called one of them, once.
  window().setHooks({[&] { ++settings; }, [&] { ++sent; }, [&] { ++sent; }});
  QWidget panel;
  window().setBatchPanel(&panel);
  window().action("menuSettings")->trigger();
  window().action("menuSend")->trigger();
  window().action("menuBatch")->trigger();
  // The command is a toggle: the first trigger shows the panel, the second hides it.
  EXPECT_TRUE(panel.isVisibleTo(&window()));
  window().action("menuBatch")->trigger();
  EXPECT_FALSE(panel.isVisibleTo(&window()));
  EXPECT_EQ(settings, 1);
  EXPECT_EQ(sent, 1);
  ASSERT_TRUE(window().beginBatch("/"));
  EXPECT_FALSE(window().action("menuOpen")->isEnabled());
  window().endBatch({});
  EXPECT_TRUE(window().action("menuOpen")->isEnabled());
  // The panel and both counters live on this test's stack, while the window belongs to the fixture
  // and outlives them. Panel and hooks must be detached before the test returns.
  window().setBatchPanel(nullptr);
  window().setHooks({});
}

TEST_F(MainWindowTest, OpenSaveAndSendWritesTheProtocolThenMails) {
  gen::RegistryOptions options;
  options.records = 10;
  options.faults.insert("wrong-sum");
  const auto archive = writeArchive(options);
  std::string attached;
  // The third hook is the one that follows saving. It copies the protocol's path at the moment of
  // the call, so a path that matches shows that the protocol was recorded before the sending
  // began.
  window().setHooks({{}, {}, [&] { attached = program().session().state().protFlk; }});
  answers.chooseFile(QString::fromStdString(archive.string()));
  window().action("openSaveSend")->trigger();
  ASSERT_TRUE(waitForCheck());
  // The hook refers to a local variable and must not stay in the window after the test.
  window().setHooks({});
  const std::string protocol = "F" + archive.stem().string().substr(1) + ".OMS";
  EXPECT_EQ(attached, (inbox / protocol).string());
}

TEST_F(MainWindowTest, AboutShowsTheVersion) {
  // The dialog holds trigger() until it is closed, so the checks are queued beforehand and run
  // inside the dialog's own event loop. Its accept() lets trigger() return.
  QTimer::singleShot(0, [] {
    auto* about = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), "О программе");
    EXPECT_TRUE(about->findChild<QLabel*>("version")->text().contains(kProgramVersion));
    about->accept();
  });
  window().action("menuAbout")->trigger();
  EXPECT_EQ(window().windowTitle(), QString("Утилита ФЛК. (%1)").arg(kProgramVersion));
}

}  // namespace
}  // namespace flk::test
