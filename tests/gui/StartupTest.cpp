/*
 * Covers what happens between starting the program and its first use: a declined update, the
 * splash, a file named as argument, missing reference books and the console mode. Each test works
 * on its own program folder, so a removed book or a planted release file affects no other test.
 * Most tests build a WindowProgram in this process and question its window and session after
 * start; the console test runs the built binary through a shell instead and judges it by exit
 * status and printed text.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "DialogAnswerer.h"
#include "WindowFixture.h"
#include "gui/JournalModel.h"

namespace flk::test {
namespace {

TEST(Startup, DeclinedUpdateLeavesEveryRunRefused) {
  ProgramCopy folder;
  writeFile(folder.path() / "release", "99.0.0.0\n");
  TempFolder inbox;
  gen::RegistryOptions options;
  options.records = 5;
  const auto archive = gen::writeSampleArchive(inbox.path(), options).archive;

  DialogAnswerer answers;
  // The update question opens inside start(), so the No is queued before it.
  answers.pressNo();
  app::WindowProgram program(folder.path());
  ASSERT_TRUE(program.start({}));
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0],
            "Выполнить обновление|Вышла новая версия утилиты ФЛК. Выполнить обновление сейчас?");
  // Two rounds show that the refusal lasts: each adds one journal row, so the count is 1, then 2.
  // The wait turns the event loop until the OK for the refusal box has been used.
  for (int run = 1; run <= 2; ++run) {
    answers.pressOk();
    program.window().BeginCheck(QString::fromStdString(archive.string()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.done(); }, 30000));
    program.window().waitForCheck();
    EXPECT_EQ(answers.messages.back(), "Проверка реестра|Программа не обновлена");
    ASSERT_EQ(program.window().journalModel()->rowCount(), run);
    const auto& row = program.session().journal().rows().back();
    EXPECT_EQ(row.colCOMMENT, "Программа не обновлена");
    EXPECT_EQ(row.colOSHIB, "0");
  }
}

// The splash as the window thread paints it while the reference books load.
struct SplashState {
  QString label;
  int value;
  int maximum;
};

// A zero-interval timer fires as the event loop turns, so samples are taken only when startUp
// itself processes events. Values are copied because the splash may be gone afterwards; if it was
// never seen visible, the result is empty.
std::vector<SplashState> watchSplash(const std::function<void()>& startUp) {
  std::vector<SplashState> seen;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&seen] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == "frmInfoLoad" && widget->isVisible()) {
        const auto* bar = widget->findChild<QProgressBar*>();
        seen.push_back({widget->findChild<QLabel*>("step")->text(), bar->value(), bar->maximum()});
      }
    }
  });
  watch.start();
  startUp();
  return seen;
}

TEST(Startup, SplashShowsTheReferenceLoadingThenGivesWayToTheWindow) {
  ProgramCopy folder;
  app::WindowProgram program(folder.path());
  bool started = false;
  const auto seen = watchSplash([&] { started = program.start({}); });
  ASSERT_TRUE(started);
  const auto filled = [](const SplashState& state) {
    // A bar with the range 0 to 0 would otherwise count as full, its value being equal to its
    // maximum.
    return state.maximum > 0 && state.value == state.maximum;
  };
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), filled));
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const SplashState& state) {
    return state.maximum == 21 && state.value > 0 && !state.label.isEmpty();
  }));
  // The timer may see the same step many times; the set keeps one of each label, so the count is
  // of distinct steps.
  const std::set<QString> steps = [&seen] {
    std::set<QString> labels;
    for (const auto& state : seen) {
      labels.insert(state.label);
    }
    return labels;
  }();
  EXPECT_GT(steps.size(), 10u);
  const auto topLevels = QApplication::topLevelWidgets();
  EXPECT_TRUE(std::none_of(topLevels.begin(), topLevels.end(), [](const QWidget* widget) {
    return widget->objectName() == "frmInfoLoad" && widget->isVisible();
  }));
  EXPECT_TRUE(program.window().isVisible());
}

TEST(Startup, FirstArgumentThatNamesAFileIsChecked) {
  ProgramCopy folder;
  TempFolder inbox;
  gen::RegistryOptions options;
  options.records = 5;
  options.faults.insert("wrong-sum");
  const auto archive = gen::writeSampleArchive(inbox.path(), options).archive;
  app::WindowProgram program(folder.path());
  ASSERT_TRUE(program.start({archive.string()}));
  program.window().waitForCheck();
  EXPECT_FALSE(program.session().journal().empty());
  EXPECT_EQ(program.window().journalModel()->rowCount(),
            static_cast<int>(program.session().journal().size()));

  // A path that names no file does not hinder the start: the window opens idle and no run is
  // begun.
  app::WindowProgram idle(folder.path());
  ASSERT_TRUE(idle.start({(inbox / "missing.OMS").string()}));
  EXPECT_FALSE(idle.window().checkRunning());
  EXPECT_FALSE(idle.session().runStarted());
}

TEST(Startup, MissingBooksAreNamedInAMessageBoxAndTheProgramEnds) {
  ProgramCopy folder;
  std::filesystem::remove(folder.path() / "nsi" / "V009.XML");
  DialogAnswerer answers;
  answers.pressOk();
  app::WindowProgram program(folder.path());
  EXPECT_FALSE(program.start({}));
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0], "Отсутствуют справочники.|В папке " +
                                     (folder.path() / "nsi").string() +
                                     " отсутсвуют необходимые справочники\nНе найдены файлы: "
                                     "V009.XML");
}

TEST(Startup, MissingOptionalBooksAreSaidInTheRunLog) {
  ProgramCopy folder;
  app::WindowProgram program(folder.path());
  ASSERT_TRUE(program.start({}));
  QTest::qWait(200);
  const QString log = program.window().runLog()->toPlainText();
  // Exactly one line for each book: neither silence nor repetition passes.
  EXPECT_EQ(log.count("Справочник T004 (T004*.xml) не найден"), 1) << log.toStdString();
  EXPECT_EQ(log.count("Справочник Q015 (Q015*.xml) не найден"), 1) << log.toStdString();
}

// status is the raw value from pclose, not the exit code: code 124, which timeout returns when the
// time is up, arrives as 31744 on Linux. Zero means a normal end with code 0, and -1 also stands
// for a command that could not be started.
struct Finished {
  int status;
  std::string output;
};

// Runs the program with no display and no platform plugin it could use (a window program that
// aborts for want of one leaves no core file).
Finished runWithoutDisplay(const ProgramCopy& folder, const std::string& arguments) {
  const std::string command =
      "ulimit -c 0; env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=nosuchplugin " +
      std::string("timeout 60 '") + (folder.path() / "flk").string() + "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return {-1, "not started"};
  }
  std::string output;
  char buffer[4096];
  // Everything is read before pclose waits for the end, so a long output cannot fill the pipe and
  // stall the program. Error output arrives here too, through 2>&1.
  while (const auto size = fread(buffer, 1, sizeof buffer, pipe)) {
    output.append(buffer, size);
  }
  return {pclose(pipe), output};
}

// The console mode starts no window system; the window mode cannot start in the same place.
TEST(Startup, ConsoleModeNeedsNoDisplay) {
  ProgramCopy folder;
  const std::string archive = (folder.path() / "samples" / "HM090001T09_250301.OMS").string();
  const Finished console = runWithoutDisplay(folder, "'" + archive + "' /cons");
  EXPECT_EQ(console.status, 0) << console.output;
  EXPECT_NE(console.output.find("Проверка закончена. Найдено ошибок: "), std::string::npos)
      << console.output;
  EXPECT_EQ(console.output.find("qt.qpa"), std::string::npos) << console.output;

  // The counter-test: the same surroundings must defeat the window mode, otherwise the console's
  // success would prove nothing about the display.
  const Finished window = runWithoutDisplay(folder, "");
  EXPECT_NE(window.status, 0);
  EXPECT_NE(window.output.find("qt.qpa.plugin"), std::string::npos) << window.output;
}

}  // namespace
}  // namespace flk::test
