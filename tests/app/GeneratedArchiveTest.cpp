#include <gtest/gtest.h>

#include "TestFolders.h"
#include "Wiring.h"
#include "gen/SampleArchive.h"
#include "shell/RecordingHost.h"

namespace {

const std::filesystem::path kProgramFolder = FLK_PROGRAM_DIR;

// A session wired like the program, with the program folder's reference set loaded once.
class GeneratedArchive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine = std::make_unique<flk::app::Engine>();
    host = std::make_unique<flk::shell::RecordingHost>();
    session = std::make_unique<flk::shell::CheckSession>(*host, kProgramFolder, true);
    flk::app::wireSession(*session, *host, *engine);
    session->startup.isNeedUpdate = [] { return flk::shell::UpdateAnswer::Current; };
    ASSERT_TRUE(session->FormCreate());
  }
  static void TearDownTestSuite() {
    session->FormClose();
    session.reset();
    host.reset();
    engine.reset();
  }

  std::string check(const flk::gen::RegistryOptions& options) {
    const auto written = flk::gen::writeSampleArchive(inbox.path(), options);
    session->BeginCheck(written.archive.string());
    std::string rows;
    for (const auto& row : session->journal().rows()) {
      rows +=
          row.colFILENAME + " " + row.colELNAME + " " + row.colOSHIB + " " + row.colCOMMENT + "\n";
    }
    return rows;
  }

  static inline std::unique_ptr<flk::app::Engine> engine;
  static inline std::unique_ptr<flk::shell::RecordingHost> host;
  static inline std::unique_ptr<flk::shell::CheckSession> session;
  flk::test::TempFolder inbox;
};

struct KindCase {
  const char* kind;
  int year;
  int month;
  const char* version;  // empty: the one the period requires
  const char* sender;   // sender type and code: an organisation "M..." or an insurer "S..."
  std::string rows;     // expected journal: file, element, code, message a line
};

// The personal-data file names its main file in FILENAME_1, which the person loop needs and the
// file's own logical check does not know.
std::string unexpectedFilename1(const std::string& personalFile) {
  return personalFile +
         " FILENAME_1 9001 Нарушение регламентированной структуры файла. Непредвиденный "
         "элемент(ID_PAC=)\n";
}

TEST_F(GeneratedArchive, EveryKindChecksWithExactlyTheExpectedRows) {
  const KindCase cases[] = {
      {"H", 2025, 3, "", "M090001", ""},
      {"H", 2019, 5, "", "M090001", ""},
      {"H", 2025, 3, "", "S009001", ""},
      {"C", 2025, 3, "", "M090001", ""},
      {"DP", 2025, 3, "", "M090001", ""},
      {"T", 2025, 3, "", "M090001", ""},
      {"DO", 2025, 3, "", "M090001", ""},
      {"DV", 2024, 11, "", "M090001", ""},
      {"H", 2018, 9, "3.0", "M090001", unexpectedFilename1("LM090001T09_180901")},
      // Services of the oldest format allow six-character unit codes only.
      {"H", 2017, 3, "2.1", "M090010", unexpectedFilename1("LM090010T09_170301")},
  };
  for (const auto& c : cases) {
    flk::gen::RegistryOptions options;
    options.kind = c.kind;
    options.year = c.year;
    options.month = c.month;
    options.records = 40;
    options.version = c.version;
    options.senderType = c.sender[0];
    options.sender = c.sender + 1;
    EXPECT_EQ(check(options), c.rows)
        << c.kind << " " << c.year << "-" << c.month << " " << c.version;
  }
}

}  // namespace
