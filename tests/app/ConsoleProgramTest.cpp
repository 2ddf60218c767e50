#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "TestFolders.h"
#include "Version.h"

namespace {

const std::filesystem::path kProgramFolder = FLK_PROGRAM_DIR;

struct Run {
  std::string out;
  int status = -1;
};

// Runs the real program and collects its standard output.
Run runProgram(const std::filesystem::path& program, const std::string& arguments) {
  const std::string command = "'" + program.string() + "' " + arguments + " 2>/dev/null";
  Run run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  char buffer[4096];
  while (const auto size = fread(buffer, 1, sizeof buffer, pipe)) {
    run.out.append(buffer, size);
  }
  run.status = pclose(pipe);
  return run;
}

// A copy of the program folder somewhere else: it must run from there on its own.
class CopiedProgram : public ::testing::Test {
 protected:
  CopiedProgram() {
    std::filesystem::copy(kProgramFolder, folder.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
  }
  std::filesystem::path program() const { return folder / "flk"; }

  flk::test::TempFolder folder;
  flk::test::TempFolder inbox;
};

TEST_F(CopiedProgram, PrintsItsVersion) {
  const auto run = runProgram(program(), "--version");
  EXPECT_EQ(run.out, std::string(kProgramVersion) + "\n");
  EXPECT_EQ(run.status, 0);
}

TEST_F(CopiedProgram, BadArchiveNameLeavesALogBesideTheArchive) {
  flk::test::writeFile(inbox / "registry.OMS", "x");
  const auto run = runProgram(program(), "'" + (inbox / "registry.OMS").string() + "' /CONS");
  EXPECT_NE(run.out.find("Начало проверки.\nНедопустимое имя файла\nПроверка закончена. Найдено "
                         "ошибок: 1\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(flk::test::readFile(inbox / "registry.log"),
            "1\t\t\t\t\t0\t0\t0\t9008\tНедопустимое имя файла\n");
  EXPECT_TRUE(!std::filesystem::exists(folder / "tmp") ||
              std::filesystem::is_empty(folder / "tmp"));
}

TEST_F(CopiedProgram, OutOfDateProgramRefusesTheCheck) {
  flk::test::writeFile(folder / "release", "99.0.0.0\n");
  flk::test::writeFile(inbox / "registry.OMS", "x");
  const auto run = runProgram(program(), "'" + (inbox / "registry.OMS").string() + "' /cons");
  EXPECT_NE(run.out.find("Программа не обновлена"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Начало проверки."), std::string::npos) << run.out;
  EXPECT_EQ(flk::test::readFile(inbox / "registry.log"),
            "1\t\t\t\t\t0\t0\t0\t0\tПрограмма не обновлена\n");
}

TEST_F(CopiedProgram, MissingUpdaterEndsTheProgram) {
  std::filesystem::remove(folder / "updateFLK");
  flk::test::writeFile(inbox / "registry.OMS", "x");
  const auto run = runProgram(program(), "'" + (inbox / "registry.OMS").string() + "' /cons");
  EXPECT_EQ(run.out.find("Начало проверки."), std::string::npos) << run.out;
  EXPECT_FALSE(std::filesystem::exists(inbox / "registry.log"));
}

}  // namespace
