#pragma once

#include <string>
#include <vector>

#include "base/JournalRow.h"

namespace flk::golden {

// A journal row as one line: every column, the line position last, separated by tabs. A
// backslash, tab, carriage return or line feed inside a cell is written \\, \t, \r or \n, so the
// line tells the cell's exact bytes.
std::string journalLine(const base::JournalRow& row);

// The journal file of an archive: a head line naming it, then one line a row.
std::string journalText(const std::string& head, const std::vector<base::JournalRow>& rows);

}  // namespace flk::golden
