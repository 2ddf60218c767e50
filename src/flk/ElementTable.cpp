/*
 * Keeps element rows in the order of adding, with an index by name; a repeated name still gets a
 * row, but find gives the first one's position, or -1.
 */
#include "flk/ElementTable.h"

namespace flk::logic {

void ElementTable::add(const ElementRow& row) {
  index_.emplace(row.NAME, static_cast<int>(rows_.size()));
  rows_.push_back(row);
}

void ElementTable::addRows(std::span<const CatalogueRow> rows, const CatalogueState& state) {
  for (const CatalogueRow& row : rows) {
    if (row.presentWhen == nullptr || row.presentWhen(state)) {
      add(row.row);
    }
  }
}

int ElementTable::find(std::string_view name) const {
  const auto found = index_.find(name);
  return found == index_.end() ? -1 : found->second;
}

}  // namespace flk::logic
