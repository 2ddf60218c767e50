/*
 * Tests the console side of the program in three steps: recognising a command, parsing its
 * arguments, and whole runs of RunConsoleCheck. The parser tests are tables of argument lists,
 * where a non-empty refusal means the command line was turned down. The run tests build a
 * CheckSession over a RecordingHost and temporary folders, swap in hooks for the steps they steer,
 * and then judge by exit code, recorded messages and the files left on disk. Hooks have to be
 * assigned before RunConsoleCheck is called, because the run calls them as it goes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "TestFolders.h"
#include "shell/ConsoleCheck.h"
#include "shell/RecordingHost.h"

namespace flk::shell {
namespace {

// The switch needs exactly one lead character, a slash or a dash: the bare word and the double
// dash are both turned down, while letter case and position do not matter.
TEST(ConsoleSwitch, AnyCaseEitherLeadAnyPosition) {
  EXPECT_TRUE(hasConsoleSwitch({"a.OMS", "/cons"}));
  EXPECT_TRUE(hasConsoleSwitch({"a.OMS", "out", "-CONS"}));
  EXPECT_TRUE(hasConsoleSwitch({"-Cons", "a.OMS"}));
  EXPECT_FALSE(hasConsoleSwitch({"a.OMS", "cons"}));
  EXPECT_FALSE(hasConsoleSwitch({"a.OMS", "--cons"}));
  EXPECT_FALSE(hasConsoleSwitch({}));
}

// An empty folder means that the parser set no result folder.
struct ArgumentsCase {
  std::vector<std::string> arguments;
  std::string archive;
  std::string folder;
};

TEST(ConsoleArguments, ResultFolderRules) {
  // Without a named folder, the rows where a slash switch follows the archive expect the archive's
  // parent, so /in/HM010001T09001_240101.OMS gives /in and plain H.OMS, having no parent, gives
  // nothing. The rows with a dash switch or a leading switch expect an empty folder instead.
  // Surrounding quotes are stripped, and spaces inside them survive.
  const ArgumentsCase cases[] = {
      {{"/in/HM010001T09001_240101.OMS", "/cons"}, "/in/HM010001T09001_240101.OMS", "/in"},
      {{"/in/HM010001T09001_240101.OMS", "/CONS"}, "/in/HM010001T09001_240101.OMS", "/in"},
      {{"/in/HM010001T09001_240101.OMS", "/out", "-cons"}, "/in/HM010001T09001_240101.OMS", "/out"},
      {{"\"/in/my box/H.OMS\"", "\"/out/my folder\"", "/cons"},
       "/in/my box/H.OMS",
       "/out/my folder"},
      {{"/in/H.OMS", "-cons"}, "/in/H.OMS", ""},
      {{"H.OMS", "/cons"}, "H.OMS", ""},
      {{"-cons", "/in/H.OMS", "/out"}, "/in/H.OMS", "/out"},
      {{"/CONS", "/in/H.OMS"}, "/in/H.OMS", ""},
      {{"/in/H.OMS", "-Cons", "/out"}, "/in/H.OMS", "/out"},
  };
  for (const auto& c : cases) {
    const auto parsed = parseConsoleArguments(c.arguments);
    // Comparing with an empty string, rather than testing for emptiness, makes a failure print the
    // parser's own reason.
    EXPECT_EQ(parsed.refusal, "");
    EXPECT_EQ(parsed.archivePath, c.archive);
    EXPECT_EQ(parsed.resultFolder.string(), c.folder);
  }
}

TEST(ConsoleArguments, WhatTheCommandLineDoesNotAllowIsRefused) {
  // In order: no archive at all, an archive that is empty once its quotes are gone, a third
  // positional argument, and the switch given twice.
  const std::vector<std::string> refused[] = {
      {"-cons"},
      {"/cons", "\"\""},
      {"a.OMS", "out", "more", "-cons"},
      {"a.OMS", "-cons", "/cons"},
  };
  for (const auto& arguments : refused) {
    // The four rows differ in length (1, 2, 4 and 3), so the size tells which one failed.
    EXPECT_FALSE(parseConsoleArguments(arguments).refusal.empty()) << arguments.size();
  }
}

TEST(ChecksArguments, FormatAndPeriod) {
  struct Case {
    std::vector<std::string> arguments;
    bool tsv;
    int year;
    int month;
  };
  // The year 2026 and month 12 passed to the parser are fallbacks: they come back unchanged unless
  // --period is given. The two options are accepted in either order.
  const Case cases[] = {
      {{"--checks"}, false, 2026, 12},
      {{"--checks", "--format", "tsv"}, true, 2026, 12},
      {{"--checks", "--period", "2025-03", "--format", "text"}, false, 2025, 3},
      {{"--checks", "--format", "tsv", "--period", "2019-11"}, true, 2019, 11},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(isChecksCommand(c.arguments));
    const ChecksArguments parsed = parseChecksArguments(c.arguments, 2026, 12);
    EXPECT_EQ(parsed.refusal, "") << c.arguments.size();
    EXPECT_EQ(parsed.tsv, c.tsv);
    EXPECT_EQ(parsed.year, c.year);
    EXPECT_EQ(parsed.month, c.month);
  }
  // Unlike the console switch, --checks does not count when it follows another argument.
  EXPECT_FALSE(isChecksCommand({"a.OMS", "--checks"}));
  EXPECT_FALSE(isChecksCommand({}));
}

TEST(ChecksArguments, WhatTheCommandDoesNotKnowIsRefused) {
  // A period must be a four-digit year, a dash and a two-digit month no greater than 12, so 2025-3
  // fails although the month itself exists. An option without its value is refused rather than
  // given a default.
  const std::vector<std::string> refused[] = {
      {"--checks", "--format", "xls"},    {"--checks", "--period", "2025-13"},
      {"--checks", "--period", "2025-3"}, {"--checks", "--period", "03.2025"},
      {"--checks", "--period"},           {"--checks", "--all"},
  };
  for (const auto& arguments : refused) {
    EXPECT_FALSE(parseChecksArguments(arguments, 2026, 12).refusal.empty()) << arguments.back();
  }
}

TEST(ConsoleCheck, RefusedCommandLineChecksNothing) {
  const test::TempFolder program;
  RecordingHost host;
  CheckSession session(host, program.path(), true);
  bool started = false;
  // This hook serves as a tripwire: if the refusal came after startup had begun, the flag would be
  // set.
  session.startup.isNeedUpdate = [&] {
    started = true;
    return UpdateAnswer::Current;
  };
  EXPECT_EQ(RunConsoleCheck(session, {"-cons"}), kExitBadCommandLine);
  EXPECT_FALSE(started);
  // The host records a message as one string, with the heading and the text joined by a bar.
  EXPECT_EQ(host.messages, std::vector<std::string>{"Ошибка|Не указан архив для проверки"});
}

TEST(ConsoleCheck, NewResultReplacesTheOldOfEitherKindOnlyOnceWhole) {
  const test::TempFolder program;
  const test::TempFolder inbox;
  test::writeFile(inbox / "bad_name.OMS", "x");
  test::writeFile(inbox / "bad_name.pdf", "earlier certificate");
  RecordingHost host;
  {
    CheckSession session(host, program.path(), true);
    // A bad archive name is a finding, not a failed run, so the exit code is the one for a
    // completed check.
    EXPECT_EQ(RunConsoleCheck(session, {(inbox / "bad_name.OMS").string(), "/cons"}), kExitChecked);
  }
  EXPECT_FALSE(std::filesystem::exists(inbox / "bad_name.pdf")) << "stale certificate left";
  EXPECT_TRUE(std::filesystem::exists(inbox / "bad_name.log"));

  // A result that cannot be written leaves the previous one and nothing partial.
  const std::string main = "HM010001T09001_240101";
  const std::string header = "<ZGLV><VERSION>3.2</VERSION><FILENAME>";
  // The second entry swaps the leading H for an L, giving LM010001T09001_240101.xml, and each
  // FILENAME repeats its own entry's name. The pair has to pass without findings, or the run would
  // write a log and not reach the printed protocol.
  test::writeZip(
      inbox / (main + ".OMS"),
      {{main + ".xml", "<ZL_LIST>" + header + main + "</FILENAME></ZGLV><SCHET/></ZL_LIST>"},
       {"L" + main.substr(1) + ".xml",
        "<PERS_LIST>" + header + "L" + main.substr(1) + "</FILENAME></ZGLV></PERS_LIST>"}});
  test::writeFile(inbox / (main + ".log"), "earlier log");
  CheckSession session(host, program.path(), true);
  // Fails the way a real writer might: some bytes are already on disk when it reports false.
  session.protocols.writePrintedProtocol = [](base::RunContext&, const std::filesystem::path& p) {
    test::writeFile(p, "half a PDF");
    return false;
  };
  EXPECT_EQ(RunConsoleCheck(session, {(inbox / (main + ".OMS")).string(), "/cons"}),
            kExitResultNotWritten);
  EXPECT_EQ(test::readFile(inbox / (main + ".log")), "earlier log");
  EXPECT_FALSE(std::filesystem::exists(inbox / (main + ".pdf")));
  // Listing the whole folder also catches a temporary file under a name the test does not know.
  // Sorting is needed because directory order is unspecified; capitals sort before small letters,
  // so .OMS precedes .log.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(inbox.path())) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{main + ".OMS", main + ".log", "bad_name.OMS",
                                            "bad_name.log"}));
}

TEST(ConsoleCheck, MissingArchiveIsNoCheckAndLeavesNoResult) {
  const test::TempFolder program;
  const test::TempFolder inbox;
  RecordingHost host;
  CheckSession session(host, program.path(), true);
  const auto archive = inbox / "HM010001T09001_240101.OMS";
  EXPECT_EQ(RunConsoleCheck(session, {archive.string(), "/cons"}), kExitNotChecked);
  EXPECT_TRUE(std::filesystem::is_empty(inbox.path()));
  // The exact list shows that the user is told once, with the full path.
  EXPECT_EQ(host.messages, std::vector<std::string>{"Ошибка|Архив не найден: " + archive.string()});
}

TEST(ConsoleCheck, FindingsGoToATabSeparatedLogBesideTheArchive) {
  const test::TempFolder program;
  const test::TempFolder inbox;
  test::writeFile(inbox / "bad_name.OMS", "x");
  RecordingHost host;
  CheckSession session(host, program.path(), true);
  RunConsoleCheck(session, {(inbox / "bad_name.OMS").string(), "/cons"});
  // Ten tab-separated columns: the row number comes first, the code ninth and the message tenth.
  // The seven between stay empty because the finding concerns the archive and not an element.
  EXPECT_EQ(test::readFile(inbox / "bad_name.log"),
            "1\t\t\t\t\t\t\t\t9008\tНедопустимое имя файла\n");
  // The session is still alive here, so the run itself must have removed the work folder, not the
  // destructor.
  EXPECT_FALSE(std::filesystem::exists(session.tmpFolder()));
}

TEST(ConsoleCheck, LogEndsWithTheCheckDescriptionWhenTheListsAreLoaded) {
  const test::TempFolder program;
  const test::TempFolder inbox;
  test::writeFile(inbox / "bad_name.OMS", "x");
  RecordingHost host;
  CheckSession session(host, program.path(), true);
  // A non-empty description becomes an eleventh column. Without this hook the row ends after the
  // message, as in the previous test.
  session.protocols.describeCheck = [](std::string_view code) {
    return code == "9008" ? std::string("Имя архива по шаблону") : std::string();
  };
  RunConsoleCheck(session, {(inbox / "bad_name.OMS").string(), "/cons"});
  EXPECT_EQ(test::readFile(inbox / "bad_name.log"),
            "1\t\t\t\t\t\t\t\t9008\tНедопустимое имя файла\tИмя архива по шаблону\n");
}

TEST(ConsoleCheck, FailureInsideARunStillLeavesTheLogAndCleansUp) {
  const test::TempFolder program;
  const test::TempFolder inbox;
  const std::string main = "HM010001T09001_240101";
  const std::string persons = "LM010001T09001_240101";
  const auto file = [](const std::string& root, const std::string& name) {
    return "<" + root + "><ZGLV><VERSION>3.2</VERSION><FILENAME>" + name +
           "</FILENAME></ZGLV><SCHET/></" + root + ">";
  };
  test::writeZip(inbox / (main + ".OMS"), {{main + ".xml", file("ZL_LIST", main)},
                                           {persons + ".xml", file("PERS_LIST", persons)}});
  RecordingHost host;
  CheckSession session(host, program.path(), true);
  // Writes a finding before throwing, so the log must hold both the earlier row and the row made
  // from the exception's text.
  session.roads.checkMainFileLogically = [](base::RunContext& s, const xml::Document&,
                                            const std::string&) {
    s.writeLog("первая находка", base::JournalCode::Logic);
    throw std::runtime_error("сбой");
  };
  bool certified = false;
  session.protocols.writePrintedProtocol = [&](base::RunContext&, const std::filesystem::path&) {
    // Assigns the flag and returns true, so the hook would look successful if it were called.
    return certified = true;
  };
  RunConsoleCheck(session, {(inbox / (main + ".OMS")).string(), "/cons"});
  EXPECT_FALSE(certified);
  const std::string log = test::readFile(inbox / (main + ".log"));
  EXPECT_NE(log.find("первая находка"), std::string::npos);
  EXPECT_NE(log.find("Проверка прервана ошибкой: сбой"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(session.tmpFolder()));
}

TEST(ConsoleCheck, CleanRunAsksForThePrintedProtocol) {
  const test::TempFolder program;
  const test::TempFolder inbox;
  const test::TempFolder out;
  const std::string main = "HM010001T09001_240101";
  const std::string header = "<ZGLV><VERSION>3.2</VERSION><FILENAME>";
  test::writeZip(
      inbox / (main + ".OMS"),
      {{main + ".xml", "<ZL_LIST>" + header + main + "</FILENAME></ZGLV><SCHET/></ZL_LIST>"},
       {"L" + main.substr(1) + ".xml",
        "<PERS_LIST>" + header + "L" + main.substr(1) + "</FILENAME></ZGLV></PERS_LIST>"}});
  RecordingHost host;
  CheckSession session(host, program.path(), true);
  // The path received need not carry the final name; what counts is that its content ends up as
  // the PDF in the result folder.
  session.protocols.writePrintedProtocol = [&](base::RunContext&, const std::filesystem::path& p) {
    test::writeFile(p, "PDF");
    return true;
  };
  EXPECT_EQ(
      RunConsoleCheck(session, {(inbox / (main + ".OMS")).string(), out.path().string(), "-cons"}),
      kExitChecked);
  EXPECT_EQ(test::readFile(out.path() / (main + ".pdf")), "PDF");
  // A run yields either a certificate or a log, so a clean one leaves no log.
  EXPECT_FALSE(std::filesystem::exists(out.path() / (main + ".log")));
}

}  // namespace
}  // namespace flk::shell
