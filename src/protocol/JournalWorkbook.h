#pragma once

#include <filesystem>

#include "base/ErrorJournal.h"

namespace flk::protocol {

// The journal as an Excel 97-2003 workbook: the grid's column captions in bold, then every row,
// with the description of the row's check last when a describer is given. A journal longer than
// one worksheet holds continues on further sheets, each with the captions.
bool exportJournalWorkbook(const base::ErrorJournal& journal, const std::filesystem::path& path,
                           const base::CheckDescriber& describe = {});

}  // namespace flk::protocol
