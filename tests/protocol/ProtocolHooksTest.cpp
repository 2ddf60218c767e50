/*
 * Calls the two callbacks that installProtocolHooks puts into session.protocols, one writing a PDF
 * and one a workbook, and checks the files and the host messages that result. Both take their data
 * from the session, so the fixture fills in the archive name and the case count first.
 */
#include <gtest/gtest.h>

#include "ProtocolTestSupport.h"
#include "TestFolders.h"
#include "protocol/ProtocolHooks.h"
#include "shell/CheckSession.h"
#include "shell/RecordingHost.h"

namespace flk::protocol {
namespace {

namespace fs = std::filesystem;

class ProtocolHooksTest : public ::testing::Test {
 protected:
  ProtocolHooksTest() {
    installProtocolHooks(session,
                         {[](const std::string&) { return std::string("ГБУЗ ЦРБ"); }, "2.3.4.5"});
    session.state().archiveName = "HM010001T09001_240101";
    session.state().numSluch = 3;
  }

  flk::test::TempFolder program;
  flk::test::TempFolder out;
  shell::RecordingHost host;
  shell::CheckSession session{host, program.path(), true};
};

TEST_F(ProtocolHooksTest, PrintedProtocolFromTheRunsWorkFolder) {
  // The printed protocol is built from the registry XML in the session's work folder, found by the
  // archive name, so the file must be there before the call.
  fs::create_directories(session.tmpFolder());
  flk::test::writeFile(session.tmpFolder() / "HM010001T09001_240101.XML", test::sampleRegistry());
  ASSERT_TRUE(session.protocols.writePrintedProtocol(session, out / "HM010001T09001_240101.pdf"));
  // The "-" makes pdftotext print to standard output. If the tool cannot run, the text is empty
  // and the searches below fail.
  const std::string text =
      test::commandOutput("pdftotext '" + (out / "HM010001T09001_240101.pdf").string() + "' -");
  EXPECT_NE(text.find("ГБУЗ ЦРБ(010001)"), std::string::npos) << text;
  EXPECT_NE(text.find("2.3.4.5"), std::string::npos) << text;
  EXPECT_TRUE(host.messages.empty());
  fs::remove_all(session.tmpFolder());
}

TEST_F(ProtocolHooksTest, PrintedProtocolFailureIsShown) {
  // No registry was put into the work folder, so the call must return false, show one error and
  // leave no PDF behind.
  EXPECT_FALSE(session.protocols.writePrintedProtocol(session, out / "x.pdf"));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_TRUE(host.messages[0].starts_with("Ошибка|"));
  EXPECT_FALSE(fs::exists(out / "x.pdf"));
}

TEST_F(ProtocolHooksTest, JournalWorkbookOfTheSession) {
  session.writeLog("Недопустимое имя файла", base::JournalCode::BadFileName);
  ASSERT_TRUE(session.protocols.exportJournalWorkbook(session, out / "HM010001T09001_240101.xls"));
  const std::string bytes = flk::test::readFile(out / "HM010001T09001_240101.xls");
  EXPECT_TRUE(bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
  // The parent folder does not exist, so this second export fails. The single message counted
  // below also proves that the successful export showed none.
  EXPECT_FALSE(session.protocols.exportJournalWorkbook(session, out / "missing" / "x.xls"));
  EXPECT_EQ(host.messages.size(), 1u);
}

}  // namespace
}  // namespace flk::protocol
