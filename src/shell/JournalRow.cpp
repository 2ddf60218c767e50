/*
 * Lays a journal row out as ten cells in fixed order, row number first, comment last.
 */
#include "shell/JournalRow.h"

namespace flk::shell {

std::array<std::string, 10> journalCells(const JournalRow& row) {
  return {row.colN,     row.colFILENAME, row.colBLNAME, row.colELNAME, row.colVALFIELD,
          row.colVALUE, row.colIDCASE,   row.colNUMUSL, row.colOSHIB,  row.colCOMMENT};
}

}  // namespace flk::shell
