/*
 * Resolves the person columns of a table to positions once, so that reading a cell needs no search
 * by name.
 */
#include "flk/PersonColumns.h"

namespace flk::logic {

// The positions hold only for a table with the same column layout; use them with the table they
// were taken from.
PersonColumns PersonColumns::of(const base::WorkTable& table) {
  PersonColumns columns;
  columns.fam = table.columnIndex("FAM");
  columns.im = table.columnIndex("IM");
  columns.ot = table.columnIndex("OT");
  columns.doctype = table.columnIndex("DOCTYPE");
  columns.docser = table.columnIndex("DOCSER");
  columns.docnum = table.columnIndex("DOCNUM");
  columns.snils = table.columnIndex("SNILS");
  columns.docdate = table.columnIndex("DOCDATE");
  columns.docorg = table.columnIndex("DOCORG");
  columns.w = table.columnIndex("W");
  columns.famP = table.columnIndex("FAM_P");
  columns.imP = table.columnIndex("IM_P");
  columns.otP = table.columnIndex("OT_P");
  columns.dost = table.columnIndex("DOST");
  columns.dr = table.columnIndex("DR");
  columns.drP = table.columnIndex("DR_P");
  return columns;
}

const std::string& PersonColumns::cell(const base::WorkTable& table, std::size_t row, int column) {
  // Static because the function returns a reference, which must stay valid after the call.
  static const std::string kEmpty;
  return column < 0 || row >= table.rowCount() ? kEmpty : table.cell(row, column);
}

}  // namespace flk::logic
