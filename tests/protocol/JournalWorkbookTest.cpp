/*
 * Checks the journal exports by writing real files and reading them back, the workbooks through
 * libfreexl so that the project's own writer is not judged by its own code. A small reader class
 * wraps the library handle; a sheet has to be selected before its cells are read. The cases go
 * from a sample journal and an empty one, through the optional description column, to sizes that
 * strain the string table, the sheet limit and the container format.
 */
#include <freexl.h>
#include <gtest/gtest.h>

#include "ProtocolTestSupport.h"
#include "TestFolders.h"
#include "nsi/FederalChecks.h"
#include "protocol/JournalWorkbook.h"
#include "protocol/xls/BiffWorkbook.h"

namespace flk::protocol {
namespace {

namespace fs = std::filesystem;

// A workbook opened with libfreexl, read cell by cell.
class FreexlBook {
 public:
  // The result code is kept instead of thrown, so a test has to assert ok() before it trusts
  // anything read from the book.
  explicit FreexlBook(const fs::path& path) { opened_ = freexl_open(path.c_str(), &handle_); }
  ~FreexlBook() { freexl_close(handle_); }
  FreexlBook(const FreexlBook&) = delete;
  FreexlBook& operator=(const FreexlBook&) = delete;

  bool ok() const { return opened_ == FREEXL_OK; }

  unsigned sheetCount() const {
    // Starts at zero, so a failed query shows up as a wrong count and not as a random number.
    unsigned count = 0;
    freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count);
    return count;
  }

  std::string sheetName(unsigned short index) const {
    const char* name = nullptr;
    freexl_get_worksheet_name(handle_, index, &name);
    // Returns an own string, so the caller does not depend on memory that belongs to the library
    // handle.
    return name == nullptr ? "" : name;
  }

  // Rows and columns of the sheet, which becomes the active one.
  std::pair<unsigned, unsigned short> select(unsigned short index) {
    freexl_select_active_worksheet(handle_, index);
    // Both sizes start at zero and the call's result is not looked at: if the library fails, the
    // caller sees an empty sheet and its size check fails.
    unsigned rows = 0;
    unsigned short columns = 0;
    freexl_worksheet_dimensions(handle_, &rows, &columns);
    return {rows, columns};
  }

  // Text of a cell of the active sheet; "<null>" for a blank cell.
  std::string text(unsigned row, unsigned short column) const {
    FreeXL_CellValue cell;
    // Problems come back as marked texts such as "<error>", so a failed comparison prints what
    // went wrong with the cell.
    if (freexl_get_cell_value(handle_, row, column, &cell) != FREEXL_OK) {
      return "<error>";
    }
    if (cell.type == FREEXL_CELL_NULL) {
      return "<null>";
    }
    // Text may arrive from the shared string table or stored in the cell itself; both count. A
    // number cell gives "<type N>", which makes the tests insist that even row numbers are written
    // as text.
    if (cell.type != FREEXL_CELL_SST_TEXT && cell.type != FREEXL_CELL_TEXT) {
      return "<type " + std::to_string(cell.type) + ">";
    }
    return cell.value.text_value;
  }

 private:
  const void* handle_ = nullptr;
  int opened_ = FREEXL_OK;
};

TEST(JournalWorkbook, CaptionsAndEveryRowWithCyrillicIntact) {
  const flk::test::TempFolder folder;
  const auto journal = test::sampleJournal();
  ASSERT_TRUE(exportJournalWorkbook(journal, folder / "journal.xls"));

  FreexlBook book(folder / "journal.xls");
  ASSERT_TRUE(book.ok());
  ASSERT_EQ(book.sheetCount(), 1u);
  EXPECT_EQ(book.sheetName(0), "Журнал");
  const auto [rows, columns] = book.select(0);
  // One row more than the journal, for the captions in row 0; journal row N is therefore sheet row
  // N + 1.
  EXPECT_EQ(rows, journal.size() + 1);
  EXPECT_EQ(columns, base::kJournalColumns.size());
  for (unsigned short column = 0; column < base::kJournalColumns.size(); ++column) {
    EXPECT_EQ(book.text(0, column), base::kJournalColumns[column].caption);
  }
  for (unsigned row = 0; row < journal.size(); ++row) {
    const auto cells = base::journalCells(journal[row]);
    for (unsigned short column = 0; column < cells.size(); ++column) {
      // An empty journal value has to become a blank cell, not a cell holding an empty text.
      EXPECT_EQ(book.text(row + 1, column), cells[column].empty() ? "<null>" : cells[column])
          << row << ":" << column;
    }
  }
  // Compares with a literal as well, so the check does not rest only on journalCells(), which the
  // loop uses for its expected values.
  EXPECT_EQ(book.text(1, 9), "Фамилия содержит недопустимые символы");
}

TEST(JournalWorkbook, EmptyJournalHasItsCaptions) {
  const flk::test::TempFolder folder;
  ASSERT_TRUE(exportJournalWorkbook(base::ErrorJournal{}, folder / "empty.xls"));
  FreexlBook book(folder / "empty.xls");
  ASSERT_TRUE(book.ok());
  // The caption row is written even when no journal row follows it.
  EXPECT_EQ(book.select(0).first, 1u);
  EXPECT_EQ(book.text(0, 9), "Коментарий");
}

// With the fund's check lists at hand, both exports end every row with the description of the
// check its code names; a row whose code names none leaves the cell empty.
TEST(JournalExports, RowWithAFederalCodeCarriesItsDescription) {
  const flk::test::TempFolder folder;
  const nsi::FederalCheckList lists = nsi::FederalCheckList::load(FLK_FEDERAL_DATA, nullptr);
  // The lambda refers to lists, which therefore has to live until both exports are done.
  const base::CheckDescriber describe = [&lists](std::string_view code) {
    return lists.describe(code);
  };
  const auto journal = test::sampleJournal();
  // Guards the assumption about the sample data: the second row must carry the code whose
  // description is looked up, or the checks below would prove nothing.
  ASSERT_EQ(journal[1].colOSHIB, "003K.00.0330");
  const std::string description = lists.describe("003K.00.0330");
  // An empty description would let the comparisons pass without showing that any text was carried
  // over.
  ASSERT_FALSE(description.empty());

  ASSERT_TRUE(base::writeJournalText(journal, folder / "journal.txt", describe));
  const std::string text = flk::test::readFile(folder / "journal.txt");
  const std::string serviceLine =
      "2\tHM010001T09001_240101\tUSL\tCODE_USL\tA01.01.001\t17\t42\t3\t003K.00.0330\t"
      "Код услуги не найден в справочнике V001\t" +
      description + "\n";
  EXPECT_NE(text.find(serviceLine), std::string::npos) << text;
  // The row with code 904 has no description but keeps the column: its comment is followed by a
  // tab and then the line end.
  EXPECT_TRUE(
      text.starts_with("1\tLM010001T09001_240101\tPERS\tFAM\tИванов\t\t\t\t904\t"
                       "Фамилия содержит недопустимые символы\t\n"))
      << text;

  ASSERT_TRUE(exportJournalWorkbook(journal, folder / "journal.xls", describe));
  FreexlBook book(folder / "journal.xls");
  ASSERT_TRUE(book.ok());
  const auto [rows, columns] = book.select(0);
  EXPECT_EQ(rows, journal.size() + 1);
  EXPECT_EQ(columns, base::kJournalColumns.size() + 1);
  EXPECT_EQ(book.text(0, 10), "Описание проверки");
  // Sheet row 2 is journal[1], the row with the federal code; sheet row 1 is journal[0], whose
  // code names no check.
  EXPECT_EQ(book.text(2, 10), description);
  EXPECT_EQ(book.text(1, 10), "<null>");
}

// Without the lists the exports keep their columns.
TEST(JournalExports, WithoutCheckListsNoDescriptionColumn) {
  const flk::test::TempFolder folder;
  const auto journal = test::sampleJournal();
  ASSERT_TRUE(base::writeJournalText(journal, folder / "journal.txt"));
  // Here the line ends right after the comment, without the extra tab that an empty description
  // would leave.
  EXPECT_TRUE(flk::test::readFile(folder / "journal.txt")
                  .starts_with("1\tLM010001T09001_240101\tPERS\tFAM\tИванов\t\t\t\t904\t"
                               "Фамилия содержит недопустимые символы\n"));
  ASSERT_TRUE(exportJournalWorkbook(journal, folder / "journal.xls"));
  FreexlBook book(folder / "journal.xls");
  EXPECT_EQ(book.select(0).second, base::kJournalColumns.size());
}

// Long distinct texts spread the string table over CONTINUE records, with strings split between
// records.
TEST(BiffWorkbook, LargeStringTableReadsBack) {
  const flk::test::TempFolder folder;
  xls::Worksheet sheet{"Лист", {}, false};
  // The run of x is i % 97 + 1 long, from 1 to 97 characters, so string ends fall at ever
  // different places relative to the record limits. The number in front keeps all 3000 texts
  // distinct, and the Cyrillic part mixes in characters outside Latin.
  for (int i = 0; i < 3000; ++i) {
    sheet.rows.push_back({std::to_string(i) + " " + std::string(i % 97 + 1, 'x') +
                          " Проверка строки номер " + std::to_string(i)});
  }
  ASSERT_TRUE(xls::writeWorkbook({sheet}, folder / "strings.xls"));
  FreexlBook book(folder / "strings.xls");
  ASSERT_TRUE(book.ok());
  // Stops here if rows are missing, since the loop would otherwise report each lost cell.
  ASSERT_EQ(book.select(0).first, sheet.rows.size());
  for (unsigned row = 0; row < sheet.rows.size(); ++row) {
    ASSERT_EQ(book.text(row, 0), sheet.rows[row][0]) << row;
  }
}

// More rows than one sheet holds continue on a second sheet; the file outgrows what the compound
// file header can map alone (more than 109 FAT sectors).
TEST(JournalWorkbook, JournalLongerThanASheetContinuesOnTheNext) {
  const flk::test::TempFolder folder;
  base::ErrorJournal journal;
  // Past the 65536 rows a sheet can hold, of which the captions take one.
  constexpr unsigned kRows = 70000;
  for (unsigned i = 0; i < kRows; ++i) {
    auto& row = journal.append();
    row.colN = std::to_string(i + 1);
    row.colFILENAME = "HM010001T09001_240101";
    row.colBLNAME = "SL";
    row.colELNAME = "DS1";
    row.colVALFIELD = "A00.0";
    // Each value occurs three times, so the string table meets repeated texts beside the distinct
    // row numbers.
    row.colVALUE = std::to_string(i / 3);
    row.colIDCASE = "1";
    row.colNUMUSL = "0";
    row.colOSHIB = "904";
    row.colCOMMENT = "Диагноз не найден в справочнике";
  }
  ASSERT_TRUE(exportJournalWorkbook(journal, folder / "long.xls"));
  // A FAT sector of 512 bytes maps 128 sectors of 512 bytes, so 109 of them reach 7,143,424 bytes.
  // A smaller file would not exercise the case this test is for.
  EXPECT_GT(fs::file_size(folder / "long.xls"), 109u * 128 * 512);

  FreexlBook book(folder / "long.xls");
  ASSERT_TRUE(book.ok());
  ASSERT_EQ(book.sheetCount(), 2u);
  EXPECT_EQ(book.sheetName(1), "Журнал 2");
  // Full sheet: one caption row and 65535 journal rows, which is why row 65535 shows number 65535.
  EXPECT_EQ(book.select(0).first, 65536u);
  EXPECT_EQ(book.text(65535, 0), "65535");
  const auto [rows, columns] = book.select(1);
  // The rest is 70000 - 65535 = 4465 rows, plus the captions repeated on this sheet, 4466 in all.
  EXPECT_EQ(rows, kRows - 65535 + 1);
  EXPECT_EQ(book.text(0, 0), "Номер");
  EXPECT_EQ(book.text(1, 0), "65536");
  // The last index is 4465, and 65535 + 4465 gives 70000, so no row is lost or doubled at the
  // break.
  EXPECT_EQ(book.text(rows - 1, 0), std::to_string(kRows));
  EXPECT_EQ(book.text(rows - 1, 9), "Диагноз не найден в справочнике");
}

}  // namespace
}  // namespace flk::protocol
