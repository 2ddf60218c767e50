#pragma once

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <map>
#include <optional>

namespace flk::nsi {
class MemTable;
}

namespace flk::gui {

// Keeps the rows whose cells equal the value chosen for their column.
class ColumnFilterModel : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  // No value removes the column's filter.
  void setColumnValue(int column, const std::optional<QString>& value);
  void clearColumnValues();
  const std::map<int, QString>& columnValues() const { return values_; }

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  std::map<int, QString> values_;
};

// A header with a filter button in every section.
class FilterHeaderView : public QHeaderView {
  Q_OBJECT

 public:
  explicit FilterHeaderView(QWidget* parent = nullptr);

  // Where a section's filter button is, in the header's coordinates.
  QRect filterButtonRect(int logicalIndex) const;

 signals:
  void filterButtonClicked(int logicalIndex, const QPoint& globalPosition);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void mousePressEvent(QMouseEvent* event) override;
  QSize sectionSizeFromContents(int logicalIndex) const override;
};

// The query result: read-only, several rows selectable, typing searches the current column,
// columns hidden from the header's menu and moved by dragging, a filter button on every column,
// widths and heights fitted to the text, row numbers at the side.
class QueryResultView : public QTableView {
  Q_OBJECT

 public:
  explicit QueryResultView(QWidget* parent = nullptr);

  // Replaces the columns and rows by the table's.
  void setResult(const nsi::MemTable& table);
  QStandardItemModel* resultModel() const { return model_; }
  ColumnFilterModel* filterModel() const { return filter_; }
  FilterHeaderView* filterHeader() const { return header_; }
  // The values the filter menu of the column offers ("(Все)" first).
  QStringList filterChoices(int column) const;

 private:
  void showFilterMenu(int column, const QPoint& globalPosition);
  void showColumnMenu(const QPoint& position);

  QStandardItemModel* model_;
  ColumnFilterModel* filter_;
  FilterHeaderView* header_;
};

}  // namespace flk::gui
