/*
 * Copies the batch list into a one-sheet workbook, captions first and then one line per row in
 * list order. A length error thrown while writing becomes false, like a failed write; other
 * exceptions reach the caller.
 */
#include "batch/ListWorkbook.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "batch/ListColumns.h"
#include "protocol/xls/BiffWorkbook.h"

namespace flk::batch {
namespace {

constexpr const char* kSheetName = "Пакетная обработка";

}  // namespace

bool exportListWorkbook(const BatchList& list, const std::filesystem::path& path) {
  protocol::xls::Worksheet sheet;
  sheet.name = kSheetName;
  sheet.rows.push_back({std::string(kFileColumnCaption), std::string(kStateColumnCaption)});
  for (const BatchRow& row : list.rows()) {
    sheet.rows.push_back({row.file.string(), std::string(stateText(row.state))});
  }
  try {
    return protocol::xls::writeWorkbook({sheet}, path);
  } catch (const std::length_error&) {
    return false;
  }
}

}  // namespace flk::batch
