#pragma once

#include <cstdint>
#include <string_view>

namespace flk::reading {

// Value kinds of a format row (the TYPE column).
enum class ValueType : std::uint8_t {
  Block = 0,        // nested block or unchecked element: counted only
  Text = 1,         // chekValueString
  TextCode = 2,     // chekValueStringWithSpravname
  Integer = 3,      // chekValueInt
  IntegerCode = 4,  // chekValueIntWithSpravname
  Decimal = 5,      // chekValueFloat
  Date = 6,         // chekValueDate
  Newborn = 7,      // chekValueNovor
  Document = 8,     // chekValueDocs
  FirstName = 9,    // chekNameValue: empty and one letter rejected
  Patronymic = 10,  // chekNameValue: empty accepted, one letter rejected
  Surname = 11,     // chekNameValue: empty rejected, one letter accepted
};

// When a row belongs to the block's table.
enum class Presence : std::uint8_t {
  Always,
  PeriodFrom,          // registry period on or after `since`
  PeriodBefore,        // registry period before `since`
  Version3,            // header version "3.0"
  PeriodFromZArchive,  // period on or after `since` and an archive whose name begins with "Z"
};

// When a present row is required (the ldrec_ column).
enum class Required : std::uint8_t {
  No,
  Yes,
  NotPdf,   // except in an rfPDF ("W") file
  Disp,     // in an rfDisp ("Q") file
  FromSmo,  // when the archive comes from an insurer
};

// One row of a block's format description.
struct FormatRow {
  std::string_view NAME;
  ValueType TYPE = ValueType::Block;
  int MAXLEN = 0;
  int MAXVAL = 0;
  std::string_view SPRAV;     // reference table, e.g. "tblF003"
  std::string_view SPRAVKEY;  // its key column, e.g. "MCOD"
  bool MULT = false;
  Required ldrec_ = Required::No;
  Presence presence = Presence::Always;
  int since = 0;  // yyyymmdd for the period-bound presences
};

}  // namespace flk::reading
