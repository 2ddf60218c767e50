/*
 * Tests isNeedUpdate with shell scripts in place of the updater. A script is written into a
 * throwaway program folder and answers, or fails to answer, through a file called version; the
 * tests compare the result and the messages kept by RecordingHost. The last test connects the
 * check to a CheckSession and shows that an outdated program refuses to check a file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "TestFolders.h"
#include "shell/CheckSession.h"
#include "shell/RecordingHost.h"
#include "tools/UpdateCheck.h"

namespace flk::tools {
namespace {

using shell::UpdateAnswer;

// An updater that answers "/getver" with the given script body, run in the program folder.
void installUpdater(const test::TempFolder& program, const std::string& body) {
  const auto updater = program / updaterFileName();
  test::writeFile(updater, "#!/bin/sh\n" + body + "\n");
  // A newly written file is not executable, so this has to follow the writing.
  std::filesystem::permissions(updater, std::filesystem::perms::owner_all);
}

struct AnswerCase {
  const char* title;
  const char* script;
  UpdateAnswer expected;
};

TEST(UpdateCheck, AnswersOfTheUpdater) {
  const AnswerCase cases[] = {
      {"equal", "[ \"$1\" = /getver ] && printf '2.1.0.15\\r\\n' > version", UpdateAnswer::Current},
      {"newer", "printf '2.1.0.16\\n' > version", UpdateAnswer::OutOfDate},
      {"same number, other text", "printf '2.1.0.015\\n' > version", UpdateAnswer::OutOfDate},
      {"no answer", "exit 0", UpdateAnswer::EndProgram},
  };
  for (const auto& c : cases) {
    const test::TempFolder program;
    installUpdater(program, c.script);
    shell::RecordingHost host;
    const UpdateCheckOptions fast{60, std::chrono::milliseconds(10)};
    EXPECT_EQ(isNeedUpdate(program.path(), program.path(), "2.1.0.15", host, fast), c.expected)
        << c.title;
    // The answer file must be gone after each run, or a later run could take it for its own
    // answer.
    EXPECT_FALSE(std::filesystem::exists(program / "version")) << c.title;
    if (c.expected == UpdateAnswer::EndProgram) {
      EXPECT_EQ(host.messages,
                std::vector<std::string>{"Ошибка|Не удалось получить текущую версию программы"});
    }
  }
}

TEST(UpdateCheck, StaleAnswerIsDeletedBeforeAsking) {
  const test::TempFolder program;
  // The old answer names the running version: were it not deleted, the silent updater would seem
  // to have answered Current.
  test::writeFile(program / "version", "2.1.0.15\n");
  installUpdater(program, "exit 0");
  shell::RecordingHost host;
  EXPECT_EQ(isNeedUpdate(program.path(), program.path(), "2.1.0.15", host,
                         {5, std::chrono::milliseconds(10)}),
            UpdateAnswer::EndProgram);
}

TEST(UpdateCheck, MissingUpdaterEndsTheProgram) {
  const test::TempFolder program;
  shell::RecordingHost host;
  EXPECT_EQ(isNeedUpdate(program.path(), program.path(), "2.1.0.15", host),
            UpdateAnswer::EndProgram);
  EXPECT_EQ(host.messages, std::vector<std::string>{"Ошибка|Отсутсвует модуль обновления"});
}

TEST(UpdateCheck, AnswerIsLeftInTheAnswerFolder) {
  const test::TempFolder program;
  const test::TempFolder user;
  installUpdater(program, "printf '2.1.0.15\\n' > version");
  // This folder lies apart from the program folder and does not exist yet. The lock file has to
  // turn up here and not beside the program.
  const auto answers = user / "cache/flk";
  shell::RecordingHost host;
  // As long as a loaded machine may need to start the updater.
  const UpdateCheckOptions patient{1000, std::chrono::milliseconds(10)};
  EXPECT_EQ(isNeedUpdate(program.path(), answers, "2.1.0.15", host, patient),
            UpdateAnswer::Current);
  EXPECT_TRUE(std::filesystem::exists(answers / "version.lock"));
  EXPECT_FALSE(std::filesystem::exists(answers / "version"));
  EXPECT_FALSE(std::filesystem::exists(program / "version.lock"));
}

TEST(UpdateCheck, AnswerFolderThatCannotBeWrittenIsNamed) {
  const test::TempFolder program;
  installUpdater(program, "printf '2.1.0.15\\n' > version");
  // A file in the way: no folder can be made under it, whoever runs the test.
  test::writeFile(program / "cache", "");
  shell::RecordingHost host;
  EXPECT_EQ(isNeedUpdate(program.path(), program / "cache/flk", "2.1.0.15", host),
            UpdateAnswer::EndProgram);
  EXPECT_EQ(host.messages, std::vector<std::string>{"Ошибка|Нет доступа на запись в папку " +
                                                    (program / "cache/flk").string()});
}

// Looks up to 500 times, 10 ms apart, about five seconds in all, since a killed process may take a
// moment to vanish. No stat file under /proc means that it is gone.
bool processGone(pid_t pid) {
  for (int i = 0; i < 500; ++i) {
    std::string state;
    {
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      if (!stat) {
        return true;
      }
      std::string field;
      // The state is the third field, after the process id and the command name.
      stat >> field >> field >> state;
    }
    if (state == "Z") {  // ended; its parent has not collected it yet
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(UpdateCheck, HungUpdaterIsKilledWhenTheWaitEnds) {
  const test::TempFolder program;
  // The updater and a program it started both hang without answering.
  installUpdater(program, "echo $$ > updater.pid; sleep 300 & echo $! > child.pid; wait");
  shell::RecordingHost host;
  EXPECT_EQ(isNeedUpdate(program.path(), program.path(), "2.1.0.15", host,
                         {300, std::chrono::milliseconds(10)}),
            UpdateAnswer::EndProgram);
  // Both must end: killing the shell alone would leave the sleep it started running. An empty file
  // would mean that the script did not get as far as writing the process id.
  for (const char* file : {"updater.pid", "child.pid"}) {
    const std::string pid = test::readFile(program / file);
    ASSERT_FALSE(pid.empty()) << file;
    EXPECT_TRUE(processGone(std::stoi(pid))) << file;
  }
}

TEST(UpdateCheck, OutOfDateProgramRefusesEveryRun) {
  const test::TempFolder program;
  installUpdater(program, "printf '9.9.9.9\\n' > version");
  shell::RecordingHost host;
  shell::CheckSession session(host, program.path(), true);
  // Has to be set before FormCreate(), which still succeeds for an outdated program and leaves
  // isUpdated false.
  session.startup.isNeedUpdate = [&] {
    return isNeedUpdate(program.path(), program.path(), "1.0.0.1", host);
  };
  ASSERT_TRUE(session.FormCreate());
  EXPECT_FALSE(session.isUpdated);
  EXPECT_TRUE(host.questions.empty()) << "no question in console mode";
  // The run is refused with a single journal line in place of any findings.
  session.BeginCheck("/in/HM010001T09001_240101.OMS");
  ASSERT_EQ(session.journal().size(), 1U);
  EXPECT_EQ(session.journal()[0].colCOMMENT, "Программа не обновлена");
}

}  // namespace
}  // namespace flk::tools
