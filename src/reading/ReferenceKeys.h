#pragma once

#include <string_view>

#include "nsi/MemTable.h"

namespace flk::reading {

// The key column to look a code up in a reference table: the format row's column when the table
// has it, otherwise the field from which the book's entry rule takes its key (tblV009 is keyed by
// IDRMP, tblV010 by IDSP, ...). Unknown books keep the row's column.
std::string_view referenceKeyField(const nsi::MemTable& table, std::string_view field);

}  // namespace flk::reading
