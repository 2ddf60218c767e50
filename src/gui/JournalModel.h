#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "base/JournalRow.h"

namespace flk::gui {

// The journal grid's rows: the captioned columns of the journal, appended in batches. A row whose
// code names a federal check shows the check's description as the tool tip of its cells.
class JournalModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Role giving a cell's sort key: a number for the numeric columns, the text otherwise.
  static constexpr int SortRole = Qt::UserRole + 1;
  static constexpr int CodeColumn = 8;

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Where the descriptions come from; none shows no tool tips.
  void setDescriber(base::CheckDescriber describe) { describe_ = std::move(describe); }
  // The description of the row's check; empty when its code names none.
  std::string description(int row) const;

  // The rows (model indexes, in the order given) as the clipboard takes them: the caption row,
  // then one line a row, cells separated by tabs as the journal's text export writes them (with
  // the description of the row's check last when a describer is given).
  QString rowsText(const std::vector<int>& rows, const base::CheckDescriber& describe) const;

  void appendRows(const std::vector<base::JournalRow>& rows);
  void clear();
  const base::JournalRow& row(int index) const { return rows_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<base::JournalRow> rows_;
  base::CheckDescriber describe_;
};

}  // namespace flk::gui
