#pragma once

#include <QListWidget>
#include <map>
#include <vector>

#include "base/JournalRow.h"

namespace flk::gui {

// The error codes of the journal with their row counts; a click narrows the grid to one code,
// the first item shows every code again.
class ErrorCodePanel : public QListWidget {
  Q_OBJECT

 public:
  explicit ErrorCodePanel(QWidget* parent = nullptr);

  void addRows(const std::vector<base::JournalRow>& rows);
  void clearCodes();

 signals:
  // An empty code means every code.
  void codeChosen(const QString& code);

 private:
  void refill();

  std::map<std::string, int> counts_;
  int total_ = 0;
};

}  // namespace flk::gui
