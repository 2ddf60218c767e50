#pragma once

#include "nsi/MemTable.h"

namespace flk::nsi {

class LocalDatabase;

// Rows of the derived books (columns CODEST, ID, DATE_BEGIN, DATE_END) from the registered
// tables tblN007 ... tblN012 and tblM001. Throws SqlError when a table is missing.
MemTable queryT023(const LocalDatabase& database);
MemTable queryT024(const LocalDatabase& database);

}  // namespace flk::nsi
