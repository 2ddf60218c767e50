#include "base/JournalRow.h"

#include <algorithm>
#include <cstring>

namespace flk::base {

std::array<std::string, 10> journalCells(const JournalRow& row) {
  return {row.colN,     row.colFILENAME, row.colBLNAME, row.colELNAME, row.colVALFIELD,
          row.colVALUE, row.colIDCASE,   row.colNUMUSL, row.colOSHIB,  row.colCOMMENT};
}

std::vector<std::string> exportCaptions(const CheckDescriber& describe) {
  std::vector<std::string> captions;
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
  if (describe) {
    exported.push_back(describe(row.colOSHIB));
  }
  return exported;
}

std::string echoedValue(const char* value) {
  const std::size_t length = ::strnlen(value, kMaxEchoedValueBytes + 1);
  if (length <= kMaxEchoedValueBytes) {
    return std::string(value, length);
  }
  std::size_t cut = kMaxEchoedValueBytes;
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  return std::string(value, cut) + "…";
}

std::string tabSeparatedCell(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return text;
}

}  // namespace flk::base
