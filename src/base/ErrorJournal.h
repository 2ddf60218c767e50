#pragma once

#include <filesystem>
#include <vector>

#include "base/JournalRow.h"

namespace flk::base {

// The ordered findings of the current run. Rows are appended and cleared, never edited.
class ErrorJournal {
 public:
  JournalRow& append();
  void clear() { rows_.clear(); }
  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const std::vector<JournalRow>& rows() const { return rows_; }
  const JournalRow& operator[](std::size_t index) const { return rows_[index]; }

 private:
  std::vector<JournalRow> rows_;
};

// The journal as text: one row a line, the captioned columns separated by tabs, UTF-8, and the
// description of the row's check last when a describer is given. Tabs and line breaks inside a
// cell become spaces.
bool writeJournalText(const ErrorJournal& journal, const std::filesystem::path& path,
                      const CheckDescriber& describe = {});

}  // namespace flk::base
