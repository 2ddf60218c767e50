#pragma once

#include <filesystem>

#include "batch/BatchList.h"

namespace flk::batch {

// The list as an Excel 97-2003 workbook: the captions "Имя файла" and "Состояние" in bold, then
// one line per row with its path and state text. False when the file cannot be written.
bool exportListWorkbook(const BatchList& list, const std::filesystem::path& path);

}  // namespace flk::batch
