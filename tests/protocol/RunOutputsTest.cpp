/*
 * Runs whole checks through a CheckSession with the protocol hooks installed and looks at which
 * files are left in the output folder. A run without findings leaves the PDF, and a batch run with
 * findings leaves the workbook instead. Each test calls start first, because the session does not
 * exist before that.
 */
#include <gtest/gtest.h>

#include "ProtocolTestSupport.h"
#include "TestFolders.h"
#include "protocol/ProtocolHooks.h"
#include "shell/CheckSession.h"
#include "shell/ConsoleCheck.h"
#include "shell/RecordingHost.h"

namespace flk::protocol {
namespace {

namespace fs = std::filesystem;

const std::string kArchive = "HM010001T09001_240101";

// A registry archive whose files pass the run's name and list checks.
fs::path writeCleanArchive(const fs::path& folder) {
  const fs::path archive = folder / (kArchive + ".OMS");
  const std::string personal = "L" + kArchive.substr(1);
  flk::test::writeZip(archive, {{kArchive + ".xml", test::sampleRegistry()},
                                {personal + ".xml",
                                 "<PERS_LIST><ZGLV><VERSION>3.2</VERSION>"
                                 "<FILENAME>" +
                                     personal + "</FILENAME></ZGLV></PERS_LIST>"}});
  return archive;
}

class RunOutputsTest : public ::testing::Test {
 protected:
  // The console flag is a constructor argument of the session and differs between tests, so the
  // session is created here and not in the fixture's constructor.
  void start(bool console) {
    session = std::make_unique<shell::CheckSession>(host, program.path(), console);
    installProtocolHooks(*session,
                         {[](const std::string&) { return std::string("ГБУЗ ЦРБ"); }, "1.0.0.1"});
    session->isUpdated = true;
  }

  flk::test::TempFolder program;
  flk::test::TempFolder inbox;
  flk::test::TempFolder out;
  shell::RecordingHost host;
  // Declared last, so the session is destroyed before the host and the folders it was built with.
  std::unique_ptr<shell::CheckSession> session;
};

TEST_F(RunOutputsTest, CleanConsoleRunLeavesThePrintedProtocol) {
  start(true);
  const fs::path archive = writeCleanArchive(inbox.path());
  shell::RunConsoleCheck(*session, {archive.string(), out.path().string(), "-cons"});
  // The PDF is expected for an empty journal only, so a finding here stops the test before a
  // misleading complaint about the missing file.
  ASSERT_TRUE(session->journal().empty());
  const fs::path pdf = out / (kArchive + ".pdf");
  ASSERT_TRUE(fs::exists(pdf));
  const std::string text = test::commandOutput("pdftotext '" + pdf.string() + "' -");
  EXPECT_NE(text.find("ГБУЗ ЦРБ(010001)"), std::string::npos) << text;
  EXPECT_NE(text.find(kArchive), std::string::npos) << text;
}

TEST_F(RunOutputsTest, BatchRunWithFindingsLeavesTheWorkbookOnly) {
  start(false);
  // The file has a bad name and is not a zip either; the test needs some finding and does not
  // depend on which one is reported.
  flk::test::writeFile(inbox / "bad_name.OMS", "not an archive");
  session->isMassCheck = true;
  // The batch flag and the output folder must be set before BeginCheck, which writes the outputs
  // during its run.
  session->dirToProts = out.path();
  session->BeginCheck((inbox / "bad_name.OMS").string());
  ASSERT_FALSE(session->journal().empty());
  EXPECT_TRUE(fs::exists(out / "bad_name.xls"));
  EXPECT_FALSE(fs::exists(out / "bad_name.pdf"));
}

TEST_F(RunOutputsTest, CleanBatchRunLeavesThePdfOnly) {
  start(false);
  const fs::path archive = writeCleanArchive(inbox.path());
  session->isMassCheck = true;
  session->dirToProts = out.path();
  session->BeginCheck(archive.string());
  ASSERT_TRUE(session->journal().empty());
  EXPECT_TRUE(fs::exists(out / (kArchive + ".pdf")));
  EXPECT_FALSE(fs::exists(out / (kArchive + ".xls")));
}

}  // namespace
}  // namespace flk::protocol
