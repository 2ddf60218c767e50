/*
 * Writes a journal as text with exactly one line a row, which lets two journals be compared line
 * by line.
 */
#include "JournalText.h"

namespace flk::golden {
namespace {

std::string escaped(const std::string& cell) {
  std::string text;
  text.reserve(cell.size());
  for (const char c : cell) {
    switch (c) {
      case '\\':
        // Doubling the backslash keeps a real tab, written as \t, distinct from a cell that
        // already holds a backslash and the letter t.
        text += "\\\\";
        break;
      case '\t':
        text += "\\t";
        break;
      case '\r':
        text += "\\r";
        break;
      case '\n':
        text += "\\n";
        break;
      default:
        text += c;
    }
  }
  return text;
}

}  // namespace

std::string journalLine(const base::JournalRow& row) {
  std::string line;
  for (const std::string& cell : base::journalCells(row)) {
    // Each cell brings its own tab, so the line position follows without another.
    line += escaped(cell) + '\t';
  }
  return line + std::to_string(row.colLine);
}

std::string journalText(const std::string& head, const std::vector<base::JournalRow>& rows) {
  std::string text = "# " + escaped(head) + '\n';
  for (const base::JournalRow& row : rows) {
    text += journalLine(row) + '\n';
  }
  return text;
}

}  // namespace flk::golden
