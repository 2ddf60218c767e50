#pragma once

#include <QSortFilterProxyModel>

namespace flk::gui {

// The journal as the grid shows it: sorted by any column, narrowed to the rows holding a text in
// any cell and to one error code.
class JournalFilterModel : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit JournalFilterModel(QObject* parent = nullptr);

  void setText(const QString& text);
  // An empty code shows every code.
  void setCode(const QString& code);
  const QString& code() const { return code_; }

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  QString text_;
  QString code_;
};

}  // namespace flk::gui
