#pragma once

#include <QStyledItemDelegate>

namespace flk::gui {

// Paints cells as usual; a cell whose text does not fit shows the whole text as its tool tip,
// with the model's own tool tip (the check's description) below it.
class CutCellToolTips : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // True when the cell's text is wider than the cell shows it.
  bool isCut(const QStyleOptionViewItem& option, const QModelIndex& index) const;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
};

}  // namespace flk::gui
