/*
 * Selects the rows of a block's table that apply in a context and keeps a count for each. begin
 * must run before each block instance: it rebuilds when the context or the address of the rows
 * differs from the last build, and otherwise only zeroes the counts. find then gives the row of an
 * element.
 */
#include "reading/BlockFormatTable.h"

namespace flk::reading {

bool rowApplies(const FormatRow& row, const FormatContext& context) {
  switch (row.presence) {
    case Presence::Always:
      return true;
    case Presence::PeriodFrom:
      return context.period >= row.since;
    case Presence::PeriodBefore:
      return context.period < row.since;
    case Presence::Version3:
      return context.version3;
    case Presence::PeriodFromZArchive:
      return context.period >= row.since && context.zArchive;
  }
  return false;
}

bool rowRequired(const FormatRow& row, const FormatContext& context) {
  switch (row.ldrec_) {
    case Required::No:
      return false;
    case Required::Yes:
      return true;
    case Required::NotPdf:
      return !context.pdfFile;
    case Required::Disp:
      return context.dispFile;
    case Required::FromSmo:
      return context.fromSmo;
  }
  return false;
}

void BlockFormatTable::begin(std::span<const FormatRow> rows, const FormatContext& context) {
  if (!builtFor_ || *builtFor_ != context || builtFrom_ != rows.data()) {
    rebuild(rows, context);
    return;
  }
  for (Row& row : rows_) {
    row.inded_ = 0;
  }
}

void BlockFormatTable::rebuild(std::span<const FormatRow> rows, const FormatContext& context) {
  rows_.clear();
  index_.clear();
  for (const FormatRow& format : rows) {
    if (rowApplies(format, context)) {
      // emplace keeps the first row of a name, so if two rows with one name applied, find would
      // never reach the second.
      index_.emplace(format.NAME, rows_.size());
      rows_.push_back({&format, rowRequired(format, context), 0});
    }
  }
  builtFor_ = context;
  builtFrom_ = rows.data();
}

// The pointer holds only until the next rebuild, which refills rows_.
BlockFormatTable::Row* BlockFormatTable::find(std::string_view name) {
  const auto it = index_.find(name);
  return it == index_.end() ? nullptr : &rows_[it->second];
}

}  // namespace flk::reading
