#pragma once

#include <QAbstractTableModel>

#include "batch/BatchList.h"

namespace flk::gui {

// The batch list as the panel's grid shows it: the archive's path and its state, both cells of a
// row painted in the state's colour.
class BatchListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  const batch::BatchList& list() const { return list_; }
  void addFile(const QString& file);
  void addFolder(const QString& folder);
  void clear();
  void remove(int row);
  void setState(std::size_t row, batch::RowState state);

 private:
  batch::BatchList list_;
};

}  // namespace flk::gui
