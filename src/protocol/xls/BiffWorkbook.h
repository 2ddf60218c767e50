#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace flk::protocol::xls {

// One worksheet of text cells; an empty text leaves its cell blank.
struct Worksheet {
  std::string name;                            // at most 31 characters
  std::vector<std::vector<std::string>> rows;  // at most kMaxSheetRows rows of kMaxSheetColumns
  bool boldFirstRow = true;                    // the first row holds column captions
};

inline constexpr std::size_t kMaxSheetRows = 65536;
inline constexpr std::size_t kMaxSheetColumns = 256;

// The "Workbook" stream of an Excel 97-2003 (BIFF8) workbook with these sheets; texts are stored in
// UTF-16, so Cyrillic stays intact. Throws std::length_error when a sheet exceeds the limits.
std::string workbookStream(const std::vector<Worksheet>& sheets);

// Writes the workbook as an .xls file (the stream inside a compound file). False on failure.
bool writeWorkbook(const std::vector<Worksheet>& sheets, const std::filesystem::path& path);

}  // namespace flk::protocol::xls
