/*
 * Gathers the elements a block may have and finds them by name. Rows keep insertion order and the
 * index holds positions into them, so rows may only be appended.
 */
#include "logic/ElementTable.h"

namespace flk::logic {

void ElementTable::add(const ElementRow& row) {
  // The first row of a name is the one found.
  if (index_.find(row.NAME) == nullptr) {
    // Taken before the push, so the size is the position the new row gets.
    index_[row.NAME] = static_cast<int>(rows_.size());
  }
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
  const int* found = index_.find(name);
  return found == nullptr ? -1 : *found;
}

int ElementTable::find(const char* name) const {
  const int* found = index_.find(name);
  return found == nullptr ? -1 : *found;
}

int ElementTable::find(const NameKey& key) const {
  const int* found = index_.find(key);
  return found == nullptr ? -1 : *found;
}

}  // namespace flk::logic
