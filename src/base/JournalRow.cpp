#include "base/JournalRow.h"

namespace flk::base {

std::array<std::string, 10> journalCells(const JournalRow& row) {
  return {row.colN,     row.colFILENAME, row.colBLNAME, row.colELNAME, row.colVALFIELD,
          row.colVALUE, row.colIDCASE,   row.colNUMUSL, row.colOSHIB,  row.colCOMMENT};
}

}  // namespace flk::base
