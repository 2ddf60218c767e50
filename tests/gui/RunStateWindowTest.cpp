/*
 * Drives the main window through single checks and batch runs and compares its commands with the
 * run state it reports. Tests write sample archives to an inbox, start work through BeginCheck or
 * the batch panel, and let the event loop run until the work has ended before they look at the
 * result. Answers to dialogs are queued before the step that opens them. WindowTest keeps one
 * program for the whole suite, so a test may begin with a journal left by another.
 */
#include <QAction>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include "WindowFixture.h"
#include "gui/JournalModel.h"
#include "gui/RunPanel.h"

namespace flk::test {
namespace {

using RunStateWindowTest = WindowTest;

// With no faults named the tests treat the archive as clean. Archives that share an inbox get
// different packet numbers, and a large record count keeps a check going long enough to be
// interrupted.
gen::RegistryOptions registry(int packet, std::vector<std::string> faults = {}, int records = 10) {
  gen::RegistryOptions options;
  options.records = records;
  options.packet = packet;
  options.faults.insert(faults.begin(), faults.end());
  return options;
}

// The window's commands that start or end a run or work on the journal shown.
const char* const kIdleCommands[] = {"openRegistry",     "menuOpen",     "clearJournal",
                                     "menuClear",        "saveProtocol", "menuSave",
                                     "menuSaveProtocol", "menuRecheck",  "openSaveSend"};

// The step returns void, so a failed ASSERT inside it leaves only the lambda and the loop goes on;
// the text in what then tells which step a later failure belongs to.
struct Follower {
  const char* what;
  std::function<void()> step;
};

// The certificate command after a clean single check, then after each thing that changes the
// journal shown: a batch whose last archive failed, a stopped batch, a check with findings, the
// journal cleared, a clean batch archive's journal opened from the batch list.
TEST_F(RunStateWindowTest, CertificateOnlyForTheJournalOfOneCleanFinishedSingleCheck) {
  const auto clean = writeArchive(registry(1));
  const auto cleanToo = writeArchive(registry(2));
  const auto faulty = writeArchive(registry(3, {"wrong-sum"}));
  const std::filesystem::path protocols = inbox / "protocols";
  std::filesystem::create_directories(protocols);
  const Follower followers[] = {
      {"batch whose last archive has findings",
       [&] {
         fillBatch({cleanToo, faulty}, protocols);
         ASSERT_TRUE(runBatch());
       }},
      {"stopped batch",
       [&] {
         fillBatch({cleanToo}, protocols);
         QSignalSpy finished(&batchPanel(), &gui::BatchPanel::runFinished);
         batchPanel().startRun();
         batchPanel().stopRun();
         ASSERT_TRUE(finished.wait(120000));
       }},
      {"check with findings",
       [&] {
         window().BeginCheck(QString::fromStdString(faulty.string()));
         ASSERT_TRUE(waitForCheck());
       }},
      {"journal cleared", [&] { window().action("clearJournal")->trigger(); }},
      {"clean batch archive's journal opened from the list",
       [&] {
         fillBatch({cleanToo}, protocols);
         ASSERT_TRUE(runBatch());
         // This archive has no findings, so the certificate has to stay off purely because the
         // journal comes from a batch.
         doubleClickBatchRow(0);
         ASSERT_TRUE(waitForCheck());
         ASSERT_EQ(window().runState().archive(), cleanToo);
       }},
  };
  QAction* certificate = window().createReportAction();
  for (const Follower& follower : followers) {
    answers.pressNo();  // "Сохранить протокол?" after the clean check
    ASSERT_TRUE(window().BeginCheck(QString::fromStdString(clean.string())));
    // Off as soon as the check has started. From the second round on, the starting point is
    // whatever the previous step left behind.
    EXPECT_FALSE(certificate->isEnabled()) << follower.what;
    ASSERT_TRUE(waitForCheck());
    ASSERT_TRUE(certificate->isEnabled()) << follower.what;
    EXPECT_TRUE(certificate->isVisible());
    EXPECT_EQ(window().runState().certifiedArchive(), clean);

    follower.step();
    EXPECT_FALSE(certificate->isEnabled()) << follower.what;
    // Triggered all the same, it asks nothing and writes nothing.
    certificate->trigger();
    // The handler is also called directly, past the action and its enabled flag, so it has to
    // refuse by itself. The wait gives a dialog opened late time to appear.
    window().CreateRepBtnClick();
    QTest::qWait(100);
    EXPECT_TRUE(answers.done()) << follower.what;
  }
  // done() tells that no queued answer is left over, while unexpected lists dialogs for which no
  // answer was queued; both are needed to show that nothing was asked.
  EXPECT_TRUE(answers.unexpected.empty());
}

// A single check and the batch share the session and its work folder: while one runs the other
// cannot start, in both directions, and every command follows the one run state.
TEST_F(RunStateWindowTest, SingleCheckAndBatchNeverRunTogether) {
  const auto large = writeArchive(registry(1, {}, 30000));
  const auto small = writeArchive(registry(2, {"wrong-sum"}));
  const std::filesystem::path protocols = inbox / "protocols";
  std::filesystem::create_directories(protocols);
  // List and folder are complete before the check starts, so that the running check is what keeps
  // the batch from starting below.
  fillBatch({small}, protocols);
  QAction* batchRun = batchPanel().findChild<QAction*>("startRun");
  ASSERT_TRUE(batchRun->isEnabled());

  ASSERT_TRUE(window().BeginCheck(QString::fromStdString(large.string())));
  EXPECT_EQ(window().runState().mode(), gui::RunMode::SingleCheck);
  EXPECT_FALSE(batchRun->isEnabled());
  // The spy lives through both halves of the test: its count is 0 while the single check runs and
  // exactly 1 once the batch really starts.
  QSignalSpy batchStarted(&batchPanel(), &gui::BatchPanel::runStarted);
  batchPanel().startRun();
  EXPECT_EQ(batchStarted.count(), 0);
  EXPECT_FALSE(batchPanel().isRunning());
  EXPECT_FALSE(window().BeginCheck(QString::fromStdString(small.string())));
  for (const char* name : kIdleCommands) {
    EXPECT_FALSE(window().action(name)->isEnabled()) << name;
  }
  EXPECT_TRUE(window().action("cancelRun")->isEnabled());
  // The button stops the check without a question: no answer is queued here, and a dialog would be
  // reported as unexpected when the test ends.
  window().ButtonCancelClick();
  ASSERT_TRUE(waitForCheck());
  EXPECT_EQ(journalRows().back().back(), "Проверка прервана");
  EXPECT_TRUE(batchRun->isEnabled());

  // The other way round: the batch checks the large archive.
  fillBatch({large}, protocols);
  QSignalSpy batchFinished(&batchPanel(), &gui::BatchPanel::runFinished);
  batchPanel().startRun();
  ASSERT_EQ(batchStarted.count(), 1);
  EXPECT_EQ(window().runState().mode(), gui::RunMode::Batch);
  EXPECT_FALSE(window().BeginCheck(QString::fromStdString(small.string())));
  EXPECT_FALSE(window().checkRunning());
  for (const char* name : kIdleCommands) {
    EXPECT_FALSE(window().action(name)->isEnabled()) << name;
  }
  EXPECT_FALSE(window().createReportAction()->isEnabled());
  // Sent straight to the window, the event needs no real drag. Left unaccepted, it means that a
  // file cannot be dropped while the batch runs.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(small.string()))});
  QDragEnterEvent enter(window().rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
  QApplication::sendEvent(&window(), &enter);
  EXPECT_FALSE(enter.isAccepted());
  // Escape asks first, then stops the batch.
  answers.pressYes();
  window().action("cancelRun")->trigger();
  EXPECT_EQ(answers.messages.back(), "Прервать проверку|Прервать проверку?");
  ASSERT_TRUE(batchFinished.wait(120000));
  EXPECT_EQ(window().runState().mode(), gui::RunMode::Idle);
  for (const char* name : kIdleCommands) {
    EXPECT_TRUE(window().action(name)->isEnabled()) << name;
  }
}

TEST_F(RunStateWindowTest, EscapeAsksBeforeItStopsTheCheck) {
  const auto large = writeArchive(registry(1, {}, 30000));
  ASSERT_TRUE(window().BeginCheck(QString::fromStdString(large.string())));
  // No has to leave the check running, then Yes has to stop it. done() right after the trigger
  // shows that the question was opened and answered inside it.
  answers.pressNo();
  window().action("cancelRun")->trigger();
  ASSERT_TRUE(answers.done());
  EXPECT_TRUE(window().checkRunning());
  answers.pressYes();
  window().action("cancelRun")->trigger();
  ASSERT_TRUE(waitForCheck());
  EXPECT_EQ(journalRows().back().back(), "Проверка прервана");
  EXPECT_EQ(answers.messages,
            (std::vector<std::string>(2, "Прервать проверку|Прервать проверку?")));
}

TEST_F(RunStateWindowTest, ProtocolOfABatchArchiveGoesToTheBatchsProtocolFolder) {
  const auto faulty = writeArchive(registry(1, {"wrong-sum"}));
  const std::filesystem::path protocols = inbox / "protocols";
  std::filesystem::create_directories(protocols);
  fillBatch({faulty}, protocols);
  ASSERT_TRUE(runBatch());
  // The protocol takes the archive's name with its first letter replaced: HM090001T09_250301 would
  // give FM090001T09_250301.OMS.
  const std::string protocol = "F" + faulty.stem().string().substr(1) + ".OMS";
  window().action("menuSaveProtocol")->trigger();
  EXPECT_TRUE(std::filesystem::exists(protocols / protocol));
  EXPECT_FALSE(std::filesystem::exists(inbox / protocol));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / protocol));
  EXPECT_EQ(window().statusPanel(2)->text().toStdString(),
            "Журнал сохранен в:" + (protocols / protocol).string());
}

TEST_F(RunStateWindowTest, DoubleClickOnABatchRowShowsThatArchivesJournal) {
  const auto first = writeArchive(registry(1, {"wrong-sum"}));
  const auto second = writeArchive(registry(2, {"unknown-code"}));
  const std::filesystem::path protocols = inbox / "protocols";
  std::filesystem::create_directories(protocols);
  fillBatch({first, second}, protocols);
  ASSERT_TRUE(runBatch());
  // The batch leaves the session with its last archive, so the double click on row 0 has to bring
  // back an earlier journal.
  ASSERT_EQ(program().session().state().archiveName, second.stem().string());
  doubleClickBatchRow(0);
  ASSERT_TRUE(waitForCheck());
  EXPECT_EQ(program().session().state().archiveName, first.stem().string());
  EXPECT_EQ(gridRows(), journalRows());
  EXPECT_FALSE(journalRows().empty());
  ASSERT_TRUE(window().runState().protocolFolder().has_value());
  // equivalent compares the folders themselves, so a different spelling such as a trailing slash
  // does not matter.
  EXPECT_TRUE(std::filesystem::equivalent(*window().runState().protocolFolder(), protocols));
}

// Saving with no checked archive's journal shown says what is missing instead of doing nothing.
TEST(SaveWithoutAJournal, SaysWhatIsMissingAndWhatToDo) {
  // A program of its own, started with no argument, has checked nothing yet; one shared with other
  // tests might still show a journal.
  ProgramCopy folder;
  app::WindowProgram program(folder.path());
  ASSERT_TRUE(program.start({}));
  DialogAnswerer answers;
  for (const char* command : {"saveProtocol", "menuSave", "menuSaveProtocol"}) {
    answers.pressOk();
    program.window().action(command)->trigger();
    ASSERT_TRUE(answers.done()) << command;
    EXPECT_NE(answers.messages.back().find("Сохранять нечего"), std::string::npos)
        << answers.messages.back();
    EXPECT_NE(answers.messages.back().find("Откройте реестр"), std::string::npos);
  }
  EXPECT_TRUE(answers.unexpected.empty());
}

}  // namespace
}  // namespace flk::test
