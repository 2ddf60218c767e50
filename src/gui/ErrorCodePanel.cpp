/*
 * Counts journal rows by error code and lists the codes in the map's sorted order under an item
 * for all of them. Additions and clearing both change the counts and then rebuild the whole list
 * through refill, while a click sends out the code stored in the item.
 */
#include "gui/ErrorCodePanel.h"

namespace flk::gui {
namespace {

constexpr int CodeRole = Qt::UserRole;

}  // namespace

ErrorCodePanel::ErrorCodePanel(QWidget* parent) : QListWidget(parent) {
  setObjectName("errorCodes");
  connect(this, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { emit codeChosen(item->data(CodeRole).toString()); });
  refill();
}

void ErrorCodePanel::addRows(const std::vector<base::JournalRow>& rows) {
  for (const auto& row : rows) {
    ++counts_[row.colOSHIB];
  }
  total_ += static_cast<int>(rows.size());
  refill();
}

void ErrorCodePanel::clearCodes() {
  counts_.clear();
  total_ = 0;
  refill();
}

void ErrorCodePanel::refill() {
  // Read before clear(), which deletes the items. A chosen code that is no longer counted falls
  // back to the first item below.
  const QString chosen = currentItem() ? currentItem()->data(CodeRole).toString() : QString();
  clear();
  auto* all = new QListWidgetItem(QString("Все коды (%1)").arg(total_), this);
  all->setData(CodeRole, QString());
  for (const auto& [code, count] : counts_) {
    const QString text = QString::fromStdString(code);
    auto* item = new QListWidgetItem(QString("%1 (%2)").arg(text).arg(count), this);
    item->setData(CodeRole, text);
    if (text == chosen) {
      setCurrentItem(item);
    }
  }
  if (currentItem() == nullptr) {
    setCurrentItem(all);
  }
}

}  // namespace flk::gui
