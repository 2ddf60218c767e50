#pragma once

#include <QLabel>
#include <QWidget>
#include <array>
#include <string>

#include "base/JournalRow.h"

namespace flk::gui {

// The selected journal row in full: its message, code, element and value, where it was found
// (file, block, record, case, service) and, when the fund's check lists are loaded, what the
// federal check is. Every text wraps and can be selected for copying.
class RowDetailPanel : public QWidget {
  Q_OBJECT

 public:
  explicit RowDetailPanel(QWidget* parent = nullptr);

  void showRow(const base::JournalRow& row, const std::string& description);
  void clearRow();

  QLabel* message() const { return fields_[0]; }
  // The federal check's description; hidden when the row's code names none.
  QLabel* description() const { return description_; }
  // "Caption: text" of every field shown, for tests.
  QStringList shownTexts() const;

 private:
  static constexpr std::size_t kFields = 6;
  std::array<QLabel*, kFields> captions_{};
  std::array<QLabel*, kFields> fields_{};
  QLabel* descriptionCaption_ = nullptr;
  QLabel* description_ = nullptr;
};

}  // namespace flk::gui
