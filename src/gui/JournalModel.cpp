/*
 * Holds the journal rows in arrival order and serves them to Qt's views as text, sort keys and
 * tool tips. The column number picks a member of JournalRow through kCells, so that table,
 * kNumericColumn and base::kJournalColumns must keep the same order. Rows change only through
 * appendRows and clear, which announce the change to the views, and rowsText builds the clipboard
 * text from the same rows.
 */
#include "gui/JournalModel.h"

#include <array>
#include <charconv>

namespace flk::gui {
namespace {

using base::JournalRow;

// The cells of the captioned columns, in the order of the journal's columns.
constexpr std::array<std::string JournalRow::*, base::kJournalColumns.size()> kCells = {
    &JournalRow::colN,      &JournalRow::colFILENAME, &JournalRow::colBLNAME,
    &JournalRow::colELNAME, &JournalRow::colVALFIELD, &JournalRow::colVALUE,
    &JournalRow::colIDCASE, &JournalRow::colNUMUSL,   &JournalRow::colOSHIB,
    &JournalRow::colCOMMENT};

// Columns holding numbers sort by value: number, record, case, service, code.
constexpr std::array<bool, base::kJournalColumns.size()> kNumericColumn = {
    true, false, false, false, false, true, true, true, true, false};

// Gives a number only when the whole text is one: "12" becomes 12, while "12a", an empty text or a
// value too large for long long stays text.
QVariant sortKey(const std::string& text, bool numeric) {
  long long number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (numeric && error == std::errc() && end == text.data() + text.size()) {
    return number;
  }
  return QString::fromStdString(text);
}

}  // namespace

int JournalModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, so a valid parent has no rows; the same holds for columns.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int JournalModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(base::kJournalColumns.size());
}

QVariant JournalModel::data(const QModelIndex& index, int role) const {
  // Answered before the role test below, which would turn this role away. An empty description
  // gives an empty QVariant, so no tip appears.
  if (index.isValid() && role == Qt::ToolTipRole) {
    const std::string text = description(index.row());
    return text.empty() ? QVariant() : QVariant(QString::fromStdString(text));
  }
  if (!index.isValid() || (role != Qt::DisplayRole && role != SortRole)) {
    return {};
  }
  const auto column = static_cast<std::size_t>(index.column());
  const std::string& text = row(index.row()).*kCells[column];
  if (role == SortRole) {
    return sortKey(text, kNumericColumn[column]);
  }
  return QString::fromStdString(text);
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= columnCount()) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  return QString::fromUtf8(base::kJournalColumns[static_cast<std::size_t>(section)].caption);
}

std::string JournalModel::description(int index) const {
  return describe_ ? describe_(row(index).colOSHIB) : std::string();
}

QString JournalModel::rowsText(const std::vector<int>& rows,
                               const base::CheckDescriber& describe) const {
  const auto line = [](const std::vector<std::string>& cells) {
    QStringList texts;
    for (const auto& cell : cells) {
      texts << QString::fromStdString(base::tabSeparatedCell(cell));
    }
    return texts.join('\t') + '\n';
  };
  // Captions and cells get the same describer, so that both agree on whether the description
  // column is there.
  QString text = line(base::exportCaptions(describe));
  for (const int index : rows) {
    text += line(base::exportCells(row(index), describe));
  }
  return text;
}

void JournalModel::appendRows(const std::vector<base::JournalRow>& rows) {
  // An empty batch would announce a last row before the first, which beginInsertRows does not
  // allow.
  if (rows.empty()) {
    return;
  }
  const int first = rowCount();
  // Both ends are inclusive: three rows added to ten are announced as 10 to 12.
  beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
  rows_.insert(rows_.end(), rows.begin(), rows.end());
  endInsertRows();
}

void JournalModel::clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

}  // namespace flk::gui
