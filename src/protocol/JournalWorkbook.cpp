/*
 * Builds the error journal's worksheets in memory and hands them to the BIFF writer in one call.
 * Rows are spread over as many sheets as they need, each starting with a caption row.
 */
#include "protocol/JournalWorkbook.h"

#include <algorithm>
#include <string>
#include <vector>

#include "protocol/xls/BiffWorkbook.h"

namespace flk::protocol {
namespace {

constexpr std::string_view kSheetName = "Журнал";
constexpr std::size_t kRowsPerSheet = xls::kMaxSheetRows - 1;  // one row holds the captions

std::string sheetName(std::size_t sheetIndex) {
  std::string name(kSheetName);
  // The first sheet keeps the bare name; index 1 gives "Журнал 2".
  if (sheetIndex > 0) {
    name += " " + std::to_string(sheetIndex + 1);
  }
  return name;
}

}  // namespace

bool exportJournalWorkbook(const base::ErrorJournal& journal, const std::filesystem::path& path,
                           const base::CheckDescriber& describe) {
  std::vector<xls::Worksheet> sheets;
  const auto& rows = journal.rows();
  std::size_t next = 0;
  // The body runs before the test, so an empty journal still yields one sheet with captions.
  do {
    xls::Worksheet& sheet = sheets.emplace_back();
    sheet.name = sheetName(sheets.size() - 1);
    sheet.rows.push_back(base::exportCaptions(describe));
    const std::size_t end = std::min(rows.size(), next + kRowsPerSheet);
    for (; next < end; ++next) {
      sheet.rows.push_back(base::exportCells(rows[next], describe));
    }
  } while (next < rows.size());
  return xls::writeWorkbook(sheets, path);
}

}  // namespace flk::protocol
