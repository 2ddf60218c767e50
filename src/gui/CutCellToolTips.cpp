/*
 * Compares the width a cell's content wants with the width it has, and replaces the standard tool
 * tip only for cells that are cut.
 */
#include "gui/CutCellToolTips.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

namespace flk::gui {

bool CutCellToolTips::isCut(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  // The hint needs initStyleOption first, which puts the index's text and font into the copied
  // option.
  const QSize wanted = sizeHint(cell, index);
  return wanted.width() > option.rect.width();
}

bool CutCellToolTips::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip || !index.isValid() ||
      !isCut(option, index)) {
    // Cells that fit keep the standard handling, which shows the model's own tip.
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }
  QString tip = index.data(Qt::DisplayRole).toString();
  if (const QString own = index.data(Qt::ToolTipRole).toString(); !own.isEmpty()) {
    tip += "\n\n" + own;
  }
  QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
  return true;
}

}  // namespace flk::gui
