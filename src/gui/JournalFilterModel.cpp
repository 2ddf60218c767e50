/*
 * Keeps a source row only if it passes both the code filter and the text filter; changing either
 * one makes the proxy test the rows again.
 */
#include "gui/JournalFilterModel.h"

#include "gui/JournalModel.h"

namespace flk::gui {

JournalFilterModel::JournalFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
  setSortRole(JournalModel::SortRole);
}

void JournalFilterModel::setText(const QString& text) {
  text_ = text;
  invalidateFilter();
}

void JournalFilterModel::setCode(const QString& code) {
  code_ = code;
  invalidateFilter();
}

bool JournalFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  const QAbstractItemModel* model = sourceModel();
  // The code must match exactly, whereas the text below may stand anywhere in any column, in
  // either case; an empty filter lets every row through.
  if (!code_.isEmpty() &&
      model->index(sourceRow, JournalModel::CodeColumn, sourceParent).data().toString() != code_) {
    return false;
  }
  if (text_.isEmpty()) {
    return true;
  }
  for (int column = 0; column < model->columnCount(sourceParent); ++column) {
    if (model->index(sourceRow, column, sourceParent)
            .data()
            .toString()
            .contains(text_, Qt::CaseInsensitive)) {
      return true;
    }
  }
  return false;
}

}  // namespace flk::gui
