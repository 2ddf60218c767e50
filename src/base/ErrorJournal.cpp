/*
 * Adds rows to the journal and exports them as tab-separated text.
 */
#include "base/ErrorJournal.h"

#include <fstream>

namespace flk::base {

// The reference holds only until the next append or clear, since the vector may move its rows.
JournalRow& ErrorJournal::append() {
  return rows_.emplace_back();
}

bool writeJournalText(const ErrorJournal& journal, const std::filesystem::path& path,
                      const CheckDescriber& describe) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    return false;
  }
  for (const auto& row : journal.rows()) {
    const auto cells = exportCells(row, describe);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      file << (i == 0 ? "" : "\t") << tabSeparatedCell(cells[i]);
    }
    file << '\n';
  }
  // Flushing first lets a failed disk write show in the result.
  return static_cast<bool>(file.flush());
}

}  // namespace flk::base
