/*
 * Prepares journal rows for display and export: lists captions and cells in column order, shortens
 * long texts without splitting UTF-8 characters, and keeps a cell on one line.
 */
#include "base/JournalRow.h"

#include <algorithm>
#include <cstring>

#include "platform/TextEncoding.h"

namespace flk::base {

// The order must match kJournalColumns, or exported cells would land under the wrong captions.
std::array<std::string, 10> journalCells(const JournalRow& row) {
  return {row.colN,     row.colFILENAME, row.colBLNAME, row.colELNAME, row.colVALFIELD,
          row.colVALUE, row.colIDCASE,   row.colNUMUSL, row.colOSHIB,  row.colCOMMENT};
}

std::vector<std::string> exportCaptions(const CheckDescriber& describe) {
  std::vector<std::string> captions;
  captions.reserve(kJournalColumns.size() + 1);
  for (const JournalColumn& column : kJournalColumns) {
    captions.emplace_back(column.caption);
  }
  if (describe) {
    captions.emplace_back(kCheckDescriptionCaption);
  }
  return captions;
}

std::vector<std::string> exportCells(const JournalRow& row, const CheckDescriber& describe) {
  const auto cells = journalCells(row);
  std::vector<std::string> exported(cells.begin(), cells.end());
  // The same test as in exportCaptions, so captions and cells stay equal in number.
  if (describe) {
    exported.push_back(describe(row.colOSHIB));
  }
  return exported;
}

namespace {

constexpr std::string_view kEllipsis = "…";

// The first bytes of the text up to `bytes`, never a part of a character.
std::string_view headOf(std::string_view text, std::size_t bytes) {
  // Looks at the first byte left out: if it continues a character, the cut moves back before that
  // character.
  while (bytes > 0 && bytes < text.size() && platform::isUtf8Continuation(text[bytes])) {
    --bytes;
  }
  return text.substr(0, bytes);
}

// The last bytes of the text up to `bytes`, never a part of a character.
std::string_view tailOf(std::string_view text, std::size_t bytes) {
  // The text must hold at least this many bytes, or the subtraction wraps around.
  std::size_t start = text.size() - bytes;
  while (start < text.size() && platform::isUtf8Continuation(text[start])) {
    ++start;
  }
  return text.substr(start);
}

}  // namespace

std::string echoedValue(const char* value) {
  // Scans at most 1001 bytes, enough for cappedCell to see that a value is too long.
  return cappedCell(std::string_view(value, ::strnlen(value, kMaxCellBytes + 1)));
}

std::string cappedCell(std::string_view text) {
  if (text.size() <= kMaxCellBytes) {
    return std::string(text);
  }
  return std::string(headOf(text, kMaxCellBytes)).append(kEllipsis);
}

std::string cappedMessage(std::string_view text) {
  if (text.size() <= kMaxCellBytes) {
    return std::string(text);
  }
  // A message of 1500 bytes keeps up to 700 from its start and 300 from its end; the ellipsis
  // comes on top.
  return std::string(headOf(text, kMaxCellBytes - kKeptMessageEndBytes))
      .append(kEllipsis)
      .append(tailOf(text, kKeptMessageEndBytes));
}

std::string tabSeparatedCell(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return text;
}

}  // namespace flk::base
