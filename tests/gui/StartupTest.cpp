#include <gtest/gtest.h>

#include <QTest>
#include <cstdio>
#include <cstdlib>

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
  answers.pressNo();
  app::WindowProgram program(folder.path());
  ASSERT_TRUE(program.start({}));
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0],
            "Выполнить обновление|Вышла новая версия утилиты ФЛК. Выполнить обновление сейчас?");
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

  app::WindowProgram idle(folder.path());
  ASSERT_TRUE(idle.start({(inbox / "missing.OMS").string()}));
  EXPECT_FALSE(idle.window().checkRunning());
  EXPECT_FALSE(idle.session().runStarted());
}

// The console mode starts no window system: no display and no usable platform plugin.
TEST(Startup, ConsoleModeNeedsNoDisplay) {
  ProgramCopy folder;
  const std::string archive = (folder.path() / "samples" / "HM090001T09_250301.OMS").string();
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=nosuchplugin '" +
                              (folder.path() / "flk").string() + "' '" + archive + "' /cons 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  while (const auto size = fread(buffer, 1, sizeof buffer, pipe)) {
    out.append(buffer, size);
  }
  const int status = pclose(pipe);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Проверка закончена. Найдено ошибок: "), std::string::npos) << out;
  EXPECT_EQ(out.find("qt.qpa"), std::string::npos) << out;
}

}  // namespace
}  // namespace flk::test
