/*
 * Finds a lookup column by trying the requested field first and then a constant list of book keys,
 * scanned from the start.
 */
#include "reading/ReferenceKeys.h"

#include <array>
#include <utility>

namespace flk::reading {
namespace {

// Book -> the field its entries are keyed by.
constexpr std::array<std::pair<std::string_view, std::string_view>, 30> kEntryKeys = {{
    {"F002", "SMOCOD"}, {"F003", "MCOD"},  {"F006", "N_EXPERT"}, {"F008", "ID"},
    {"F011", "ID"},     {"F014", "ID"},    {"M001", "ID"},       {"V001", "ID"},
    {"V001_M", "ID"},   {"V002", "ID"},    {"V004", "ID"},       {"V006", "ID"},
    {"V008", "ID"},     {"V009", "IDRMP"}, {"V010", "IDSP"},     {"V012", "ID"},
    {"V014", "IDFRMP"}, {"V015", "RECID"}, {"V016", "IDDT"},     {"V017", "IDDR"},
    {"V018", "IDHVID"}, {"V019", "IDHM"},  {"V020", "IDK_PR"},   {"V021", "IDSPEC"},
    {"V022", "IDSPEC"}, {"V023", "K_KSG"}, {"V024", "IDDKK"},    {"V025", "IDPC"},
    {"V026", "K_KPG"},  {"V027", "IDCZ"},
}};

}  // namespace

// The result views either the caller's field or a constant, so it must not outlive the text behind
// field.
std::string_view referenceKeyField(const nsi::MemTable& table, std::string_view field) {
  if (table.hasField(field)) {
    return field;
  }
  std::string_view book = table.name();
  // The list holds bare book codes, so "tblV010" is compared as "V010".
  if (book.starts_with("tbl")) {
    book.remove_prefix(3);
  }
  for (const auto& [name, key] : kEntryKeys) {
    if (name == book) {
      return key;
    }
  }
  // The table does not have this column, so a caller must be ready for a lookup that finds no such
  // field.
  return field;
}

}  // namespace flk::reading
