/*
 * Exports batch lists to .xls files in a temporary folder and reads them back through libfreexl,
 * so the files are judged by a separate reader. readSheet turns the first sheet into rows of
 * strings, and a single comparison then covers the captions, the row order and the text of the
 * cells.
 */
#include <freexl.h>
#include <gtest/gtest.h>

#include "TestFolders.h"
#include "batch/ListWorkbook.h"

namespace flk::batch {
namespace {

namespace fs = std::filesystem;

// Every cell of the first sheet, read back with libfreexl; "<blank>" for an empty cell.
std::vector<std::vector<std::string>> readSheet(const fs::path& path) {
  const void* handle = nullptr;
  // A file that cannot be opened gives no rows. That never equals an expected sheet, which has at
  // least the caption row, so the comparison fails.
  if (freexl_open(path.c_str(), &handle) != FREEXL_OK) {
    return {};
  }
  freexl_select_active_worksheet(handle, 0);
  unsigned rows = 0;
  unsigned short columns = 0;
  freexl_worksheet_dimensions(handle, &rows, &columns);
  std::vector<std::vector<std::string>> cells(rows);
  for (unsigned row = 0; row < rows; ++row) {
    for (unsigned short column = 0; column < columns; ++column) {
      FreeXL_CellValue cell;
      freexl_get_cell_value(handle, row, column, &cell);
      const bool text = cell.type == FREEXL_CELL_SST_TEXT || cell.type == FREEXL_CELL_TEXT;
      // The text belongs to the open handle, so it is copied into a string before freexl_close. A
      // cell of another type, a number for instance, also reads as "<blank>".
      cells[row].push_back(text ? cell.value.text_value : "<blank>");
    }
  }
  freexl_close(handle);
  return cells;
}

TEST(ListWorkbook, CaptionsThenEveryRowWithItsPathAndStateText) {
  const flk::test::TempFolder folder;
  flk::test::writeFile(folder / "HM1.OMS", "x");
  flk::test::writeFile(folder / "Реестр HM2.OMS", "x");
  BatchList list;
  list.addFile(folder / "HM1.OMS");
  list.addFile(folder / "Реестр HM2.OMS");
  // Rows count from zero, so this fails HM2; HM1 keeps the queued state it got from addFile.
  list.setState(1, RowState::Failed);

  ASSERT_TRUE(exportListWorkbook(list, folder / "list.xls"));
  const std::vector<std::vector<std::string>> expected = {
      {"Имя файла", "Состояние"},
      {(folder / "HM1.OMS").string(), "Очередь"},
      {(folder / "Реестр HM2.OMS").string(), "Проверка завершилась с ошибками"},
  };
  EXPECT_EQ(readSheet(folder / "list.xls"), expected);
}

TEST(ListWorkbook, AnEmptyListStillHasItsCaptionsAndAnUnwritablePathFails) {
  const flk::test::TempFolder folder;
  ASSERT_TRUE(exportListWorkbook({}, folder / "empty.xls"));
  EXPECT_EQ(readSheet(folder / "empty.xls"),
            (std::vector<std::vector<std::string>>{{"Имя файла", "Состояние"}}));
  EXPECT_FALSE(exportListWorkbook({}, folder / "missing" / "list.xls"));
}

}  // namespace
}  // namespace flk::batch
