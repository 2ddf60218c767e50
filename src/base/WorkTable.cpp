/*
 * Stores text cells in rows as wide as the column list and finds a column through a map from its
 * upper-cased name to its position. Access by name goes through columnIndex for both reading and
 * writing, so the two agree on letter case and unknown names.
 */
#include "base/WorkTable.h"

#include "platform/TextEncoding.h"

namespace flk::base {

WorkTable::WorkTable(std::vector<std::string> columns) : columns_(std::move(columns)) {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    // emplace keeps the first entry, so of two names that differ only in case the earlier column
    // is found.
    index_.emplace(platform::toUpperText(columns_[i]), static_cast<int>(i));
  }
}

int WorkTable::columnIndex(std::string_view column) const {
  const auto it = index_.find(platform::toUpperText(column));
  return it == index_.end() ? -1 : it->second;
}

std::size_t WorkTable::appendRow() {
  // Builds a row of empty strings, one per column, so that set can assign by index.
  rows_.emplace_back(columns_.size());
  return rows_.size() - 1;
}

void WorkTable::set(std::size_t row, std::string_view column, std::string value) {
  const int index = columnIndex(column);
  if (index >= 0) {
    // The row is not checked here: it must be below rowCount().
    rows_[row][index] = std::move(value);
  }
}

const std::string& WorkTable::get(std::size_t row, std::string_view column) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string empty;
  const int index = columnIndex(column);
  return index < 0 ? empty : rows_[row][index];
}

WorkTable makePersonsTable() {
  return WorkTable({"ID_PAC", "FAM", "IM", "OT", "DOCSER", "DOCNUM", "DOCTYPE", "DOCDATE", "DOCORG",
                    "SNILS", "DR", "DR_P", "TITLE", "IS_PRED", "W", "ID"});
}

WorkTable makeStaffTable() {
  return WorkTable({"ID_MED_R", "DOLGNOST"});
}

}  // namespace flk::base
