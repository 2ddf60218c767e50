/*
 * Compares the journal of each generated archive with its recorded file, line by line. The
 * parameterised suite runs one test a case on a checker the suite shares, and a further test sends
 * the whole list through one session of its own. Both go through expectAsRecorded, which has the
 * checker produce the text and reports the first line that differs. The last test goes the other
 * way, from the recorded files to the cases, and fails on a file that no case names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>

#include "ArchiveChecker.h"
#include "TestFolders.h"

namespace flk::golden {
namespace {

const std::filesystem::path kJournals = FLK_GOLDEN_JOURNALS;
const std::filesystem::path kProgramFolder = FLK_PROGRAM_DIR;

// The line feed that ends the text adds no empty line: "a\nb\n" gives two lines, not three. The
// row counts in firstDifference rely on this.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

// Where two journal files part: the first line that differs, with both texts.
std::string firstDifference(const std::vector<std::string>& recorded,
                            const std::vector<std::string>& now) {
  // With both ends given, the search stops at the shorter list. A head and three rows recorded
  // against a head and two rows now part at index 3, reported as row 3 of 3 recorded, 2 now, with
  // "(no row)" for the missing text. The head is index 0, so an index is also a row number.
  const auto [recordedAt, nowAt] =
      std::mismatch(recorded.begin(), recorded.end(), now.begin(), now.end());
  if (recordedAt == recorded.end() && nowAt == now.end()) {
    return {};
  }
  const auto textAt = [](const std::vector<std::string>& lines, auto at) {
    return at == lines.end() ? std::string("(no row)") : *at;
  };
  return "first differing row " + std::to_string(recordedAt - recorded.begin()) + " of " +
         std::to_string(recorded.size() - 1) + " recorded, " + std::to_string(now.size() - 1) +
         " now\nrecorded: " + textAt(recorded, recordedAt) + "\nnow:      " + textAt(now, nowAt);
}

class GoldenJournal : public testing::TestWithParam<JournalCase> {
 protected:
  // Loading the reference set once serves every case of the suite, while each test still gets an
  // inbox_ of its own.
  static void SetUpTestSuite() { checker = std::make_unique<ArchiveChecker>(kProgramFolder); }
  static void TearDownTestSuite() { checker.reset(); }

  static inline std::unique_ptr<ArchiveChecker> checker;
  test::TempFolder inbox_;
};

// Checks the case with the checker and compares its journal with the recorded one.
void expectAsRecorded(ArchiveChecker& checker, const JournalCase& journalCase,
                      const std::filesystem::path& inbox) {
  const std::filesystem::path file = kJournals / (journalCase.name + ".txt");
  // A failed assertion leaves just this function, so the test that loops over the cases goes on to
  // the next one.
  ASSERT_TRUE(std::filesystem::exists(file))
      << file << " is not recorded: scripts/record-journals.sh records it";
  const std::vector<std::string> now = linesOf(checker.journalOf(journalCase, inbox));
  const std::string difference = firstDifference(linesOf(test::readFile(file)), now);
  // The head line is there even for a journal without rows, so front() is valid; substr(2) drops
  // its "# ".
  EXPECT_TRUE(difference.empty()) << "archive " << now.front().substr(2) << "\n" << difference;
}

TEST_P(GoldenJournal, RowsAsRecorded) {
  expectAsRecorded(*checker, GetParam(), inbox_.path());
}

INSTANTIATE_TEST_SUITE_P(Generated, GoldenJournal, testing::ValuesIn(journalCases()),
                         [](const testing::TestParamInfo<JournalCase>& param) {
                           std::string name = param.param.name;
                           // GoogleTest takes letters, digits and underscores in a parameter name:
                           // "H-M090001-2019-11" becomes "H_M090001_2019_11".
                           std::replace_if(
                               name.begin(), name.end(),
                               [](char c) {
                                 return std::isalnum(static_cast<unsigned char>(c)) == 0;
                               },
                               '_');
                           return name;
                         });

// Every run starts afresh: one session checking the archives one after another gives each the
// rows a session of its own gives.
TEST(GoldenJournalSession, OneSessionChecksEveryArchiveAsRecorded) {
  ArchiveChecker checker(kProgramFolder);
  const test::TempFolder inbox;
  for (const JournalCase& journalCase : journalCases()) {
    expectAsRecorded(checker, journalCase, inbox.path() / journalCase.name);
  }
}

TEST(GoldenJournalFiles, EachBelongsToAKeptArchive) {
  std::set<std::string> kept;
  for (const JournalCase& journalCase : journalCases()) {
    kept.insert(journalCase.name + ".txt");
  }
  for (const auto& entry : std::filesystem::directory_iterator(kJournals)) {
    EXPECT_EQ(kept.count(entry.path().filename().string()), 1u) << entry.path();
  }
}

}  // namespace
}  // namespace flk::golden
