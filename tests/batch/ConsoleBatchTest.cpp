#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <thread>

#include "BatchTestSupport.h"
#include "batch/BatchRun.h"
#include "batch/SessionChecker.h"

namespace flk::batch {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::BatchLine;
using test::RunningProgram;
using test::sampleOptions;
using test::writeArchive;

// The text of a PDF as pdftotext reads it.
std::string pdfText(const fs::path& pdf) {
  std::string text;
  FILE* pipe = popen(("pdftotext -layout '" + pdf.string() + "' -").c_str(), "r");
  if (pipe == nullptr) {
    return text;
  }
  char buffer[4096];
  while (const auto size = fread(buffer, 1, sizeof buffer, pipe)) {
    text.append(buffer, size);
  }
  pclose(pipe);
  return text;
}

// A folder of generated archives, clean and with planted faults, some in a subfolder, and an
// archive the folder rule leaves out.
void fillInbox(const fs::path& inbox) {
  writeArchive(inbox, sampleOptions(1));
  writeArchive(inbox, sampleOptions(2, {"wrong-sum"}));
  writeArchive(inbox / "sub", sampleOptions(3, {"unknown-code", "missing-person"}));
  writeArchive(inbox / "sub", sampleOptions(4));
  writeArchive(inbox / "sub" / "deeper", sampleOptions(5, {"extra-file"}));
  writeArchive(inbox, sampleOptions(6, {"duplicate-nzap"}));
  auto kept = sampleOptions(7);
  kept.kind = "C";  // not an "HM" archive
  writeArchive(inbox, kept);
}

TEST(ConsoleBatch, GivesTheSameFilesAndStatesAsTheWindowsBatch) {
  const flk::test::TempFolder inbox;
  fillInbox(inbox.path());

  const flk::test::TempFolder engineProtocols;
  std::map<std::string, BatchLine> engineLines;
  {
    test::WiredSession wired;
    SessionChecker checker(wired.session());
    BatchRun run(checker);
    BatchList list;
    list.addFolder(inbox.path());
    ASSERT_TRUE(run.run(list, engineProtocols.path()));
    for (const auto& row : list.rows()) {
      engineLines[row.file.string()].state = std::string(stateText(row.state));
    }
  }

  const flk::test::TempFolder consoleProtocols;
  RunningProgram program(
      {"--batch", inbox.path().string(), consoleProtocols.path().string(), "--jobs", "3"});
  EXPECT_EQ(program.finish(), 1);
  auto consoleLines = test::archiveLines(program.lines());
  ASSERT_EQ(consoleLines.size(), 6u);
  for (auto& [path, line] : consoleLines) {
    EXPECT_EQ(line.state == "Проверка успешно пройдена", line.rows == "0") << path;
    line.rows.clear();
  }
  EXPECT_EQ(consoleLines.size(), engineLines.size());
  for (const auto& [path, line] : engineLines) {
    EXPECT_EQ(consoleLines[path].state, line.state) << path;
  }
  EXPECT_EQ(program.lines().back(), "Проверено архивов: 6, успешно: 2, с ошибками: 4");

  const auto engineFiles = test::folderFiles(engineProtocols.path());
  const auto consoleFiles = test::folderFiles(consoleProtocols.path());
  ASSERT_EQ(engineFiles.size(), 6u);
  ASSERT_EQ(consoleFiles.size(), engineFiles.size());
  for (const auto& [name, content] : engineFiles) {
    ASSERT_TRUE(consoleFiles.contains(name)) << name;
    if (name.ends_with(".pdf")) {
      EXPECT_EQ(pdfText(consoleProtocols / name), pdfText(engineProtocols / name)) << name;
    } else {
      EXPECT_EQ(consoleFiles.at(name), content) << name;
    }
  }
}

TEST(ConsoleBatch, ExitCodes) {
  const flk::test::TempFolder inbox;
  const flk::test::TempFolder protocols;
  writeArchive(inbox.path(), sampleOptions(1));
  struct Case {
    std::vector<std::string> arguments;
    int code;
  };
  const Case cases[] = {
      {{"--batch", inbox.path().string(), protocols.path().string()}, 0},
      {{"--batch", (inbox / "missing").string(), protocols.path().string()}, 2},
      {{"--batch", inbox.path().string(), (protocols / "missing").string()}, 2},
      {{"--batch", inbox.path().string()}, 2},
      {{"--batch", inbox.path().string(), protocols.path().string(), "--jobs", "none"}, 2},
  };
  for (const auto& c : cases) {
    RunningProgram program(c.arguments);
    EXPECT_EQ(program.finish(), c.code) << c.arguments.back();
  }
}

TEST(ConsoleBatch, AProgramThatCannotStartDoesNotRunTheBatch) {
  struct Case {
    const char* what;
    void (*spoil)(const fs::path& program);
  };
  const Case cases[] = {
      {"out of date",
       [](const fs::path& program) { flk::test::writeFile(program / "release", "99.0.0.0\n"); }},
      {"a reference book missing",
       [](const fs::path& program) { fs::remove(program / "nsi" / "T017.xml"); }},
  };
  for (const Case& c : cases) {
    const flk::test::TempFolder program;
    fs::copy(test::kProgramFolder, program.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    c.spoil(program.path());
    const flk::test::TempFolder inbox;
    const flk::test::TempFolder protocols;
    writeArchive(inbox.path(), sampleOptions(1));
    RunningProgram batch({"--batch", inbox.path().string(), protocols.path().string()},
                         program.path());
    EXPECT_EQ(batch.finish(), 2) << c.what;
    EXPECT_TRUE(batch.lines().empty()) << c.what;
    EXPECT_TRUE(fs::is_empty(protocols.path())) << c.what;
  }
}

TEST(ConsoleBatch, WatchChecksAnArchiveCopiedInOnceItIsCompleteAndEndsOnTerm) {
  const flk::test::TempFolder inbox;
  const flk::test::TempFolder outbox;
  const flk::test::TempFolder protocols;
  const fs::path first = writeArchive(inbox.path(), sampleOptions(1));
  const fs::path later = writeArchive(outbox.path(), sampleOptions(2, {"wrong-sum"}));

  RunningProgram program(
      {"--batch", inbox.path().string(), protocols.path().string(), "--watch", "--jobs", "2"});
  const auto firstLine = program.readLine(60s);
  ASSERT_TRUE(firstLine);
  EXPECT_EQ(*firstLine, first.string() + "\tПроверка успешно пройдена\t0");

  // Copied in slowly, in pieces, as over a network: it is checked only once it is whole.
  const std::string bytes = flk::test::readFile(later);
  const fs::path arriving = inbox / "sub" / later.filename();
  fs::create_directories(arriving.parent_path());
  std::FILE* file = std::fopen(arriving.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  const std::size_t piece = bytes.size() / 4 + 1;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    std::fwrite(bytes.data() + at, 1, std::min(piece, bytes.size() - at), file);
    std::fflush(file);
    std::this_thread::sleep_for(300ms);
  }
  std::fclose(file);

  const auto secondLine = program.readLine(60s);
  ASSERT_TRUE(secondLine);
  EXPECT_EQ(secondLine->substr(0, secondLine->find('\t')), arriving.string());
  EXPECT_NE(secondLine->find("Проверка завершилась с ошибками"), std::string::npos);
  EXPECT_TRUE(fs::exists(protocols / "HM090001T09_250302.xls"));

  // Further looks find nothing new; the end request ends the watch.
  EXPECT_FALSE(program.readLine(2500ms));
  program.signal(SIGTERM);
  EXPECT_EQ(program.finish(), 1);
  EXPECT_EQ(test::archiveLines(program.lines()).size(), 2u);
  EXPECT_EQ(program.lines().back(), "Проверено архивов: 2, успешно: 1, с ошибками: 1");
}

}  // namespace
}  // namespace flk::batch
