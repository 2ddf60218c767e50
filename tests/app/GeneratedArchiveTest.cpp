#include <gtest/gtest.h>

#include "TestFolders.h"
#include "Wiring.h"
#include "base/ErrorJournal.h"
#include "gen/SampleArchive.h"
#include "protocol/JournalWorkbook.h"
#include "protocol/ProtocolDocument.h"
#include "shell/ArchiveUnpacker.h"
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

// Puts the value in place of the text of every element of that name.
void replaceTexts(std::string& xml, const std::string& element, const std::string& value) {
  const std::string open = "<" + element + ">";
  const std::string close = "</" + element + ">";
  for (auto start = xml.find(open); start != std::string::npos;
       start = xml.find(open, start + open.size() + value.size() + close.size())) {
    const auto end = xml.find(close, start);
    xml.replace(start + open.size(), end - start - open.size(), value);
  }
}

// A registry whose diagnoses, service numbers, case histories and surnames each hold a megabyte:
// the journal repeats at most the value column's bound of any of them, and so do its text, its
// workbook and the FLK_P protocol.
TEST_F(GeneratedArchive, MegabyteValuesInLeafElementsLeaveEveryOutputSmall) {
  flk::gen::RegistryOptions options;
  options.records = 3;
  const auto written = flk::gen::writeSampleArchive(inbox / "generated", options);
  const auto unpacked = inbox / "unpacked";
  std::filesystem::create_directories(unpacked);
  flk::shell::UnpackError error;
  ASSERT_TRUE(flk::shell::unpackArchive(written.archive, unpacked, error)) << error.text;
  const std::string megabyte = flk::test::scatteredText(1 << 20);
  std::vector<flk::test::ZipEntry> entries;
  for (const auto& name : written.entries) {
    std::string content = flk::test::readFile(unpacked / name);
    for (const char* element : {"DS1", "IDSERV", "NHISTORY", "FAM"}) {
      replaceTexts(content, element, megabyte);
    }
    entries.emplace_back(name, std::move(content));
  }
  const auto archive = inbox / written.archive.filename();
  flk::test::writeZip(archive, entries);

  session->BeginCheck(archive.string());
  const auto& journal = session->journal();
  ASSERT_GT(journal.size(), 10u);
  const std::size_t cellBound = flk::base::kMaxCellBytes + std::string("…").size();
  for (const auto& row : journal.rows()) {
    for (const std::string& cell : flk::base::journalCells(row)) {
      ASSERT_LE(cell.size(), cellBound) << row.colELNAME << " " << cell.substr(0, 60);
    }
  }
  const std::uintmax_t bound = journal.size() * 12 * cellBound;
  ASSERT_TRUE(flk::base::writeJournalText(journal, inbox / "journal.log"));
  EXPECT_LT(std::filesystem::file_size(inbox / "journal.log"), bound);
  ASSERT_TRUE(flk::protocol::exportJournalWorkbook(journal, inbox / "journal.xls"));
  EXPECT_LT(std::filesystem::file_size(inbox / "journal.xls"), 2 * bound);
  const auto protocol = flk::protocol::buildProtocolDocument(journal, "HM090001T09_250301");
  EXPECT_LT(flk::xml::documentBytes(*protocol).size(), bound);
}

}  // namespace
