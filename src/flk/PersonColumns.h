#pragma once

#include <string>
#include <string_view>

#include "base/WorkTable.h"

namespace flk::logic {

// Where the patient fields stand in a personal-data table, looked up once per table so that each
// record reads its person by position (-1: the table has no such column; it reads as empty).
struct PersonColumns {
  int fam = -1;
  int im = -1;
  int ot = -1;
  int doctype = -1;
  int docser = -1;
  int docnum = -1;
  int snils = -1;
  int docdate = -1;
  int docorg = -1;
  int w = -1;
  int famP = -1;
  int imP = -1;
  int otP = -1;
  int dost = -1;
  int dr = -1;
  int drP = -1;

  static PersonColumns of(const base::WorkTable& table);
  // The cell of the row in that column; empty text for a missing column.
  static const std::string& cell(const base::WorkTable& table, std::size_t row, int column);
};

}  // namespace flk::logic
