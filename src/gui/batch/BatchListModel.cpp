/*
 * Adapts the batch list to Qt's table views. Reads go through data(), which takes text and colours
 * from the row's state; changes go through the methods below, which wrap each change of list_ in
 * the notifications a view needs. Changing list_ without them would leave views with stale rows.
 */
#include "gui/batch/BatchListModel.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QPalette>

#include "batch/ListColumns.h"

namespace flk::gui {
namespace {

// ColumnCount must stay last, as its value is the number of columns. The panel sets its header's
// resize modes by the numbers 0 and 1, so a new order here has to be followed there.
enum Column { FileColumn, StateColumn, ColumnCount };

QString qText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::filesystem::path toPath(const QString& file) {
  return std::filesystem::path(file.toStdString());
}

}  // namespace

int BatchListModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a flat table have no children.
  return parent.isValid() ? 0 : static_cast<int>(list_.size());
}

int BatchListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant BatchListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<std::size_t>(index.row()) >= list_.size()) {
    return {};
  }
  const batch::BatchRow& row = list_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return index.column() == FileColumn ? QString::fromStdString(row.file.string())
                                          : qText(batch::stateText(row.state));
    case Qt::BackgroundRole: {
      const batch::Rgb colour = batch::lookOf(row.state).background;
      return QBrush(QColor(colour.red, colour.green, colour.blue));
    }
    case Qt::ForegroundRole:
      // Naming the Active group keeps the text colour the same when the window loses focus.
      return QApplication::palette().brush(QPalette::Active, QPalette::WindowText);
    default:
      return {};
  }
}

QVariant BatchListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
    return {};
  }
  return qText(section == FileColumn ? batch::kFileColumnCaption : batch::kStateColumnCaption);
}

void BatchListModel::addFile(const QString& file) {
  // A full reset is used because the number of rows the list will gain is not known beforehand;
  // views lose their selection by it.
  beginResetModel();
  list_.addFile(toPath(file));
  endResetModel();
}

void BatchListModel::addFolder(const QString& folder) {
  beginResetModel();
  list_.addFolder(toPath(folder));
  endResetModel();
}

void BatchListModel::clear() {
  beginResetModel();
  list_.clear();
  endResetModel();
}

void BatchListModel::remove(int row) {
  // Checked before beginRemoveRows(), since announcing a removal that does not happen would put
  // views out of step. With 3 rows, 0 to 2 are accepted.
  if (row < 0 || static_cast<std::size_t>(row) >= list_.size()) {
    return;
  }
  beginRemoveRows({}, row, row);
  list_.remove(static_cast<std::size_t>(row));
  endRemoveRows();
}

void BatchListModel::setState(std::size_t row, batch::RowState state) {
  if (row >= list_.size()) {
    return;
  }
  list_.setState(row, state);
  // Both cells are reported, because the background of the file cell depends on the state too.
  emit dataChanged(index(static_cast<int>(row), FileColumn),
                   index(static_cast<int>(row), StateColumn));
}

}  // namespace flk::gui
