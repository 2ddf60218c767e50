#pragma once

#include <QDialog>
#include <QLineEdit>
#include <array>

#include "tools/MailSettings.h"
#include "tools/Settings.h"

namespace flk::gui::mail {

// "Настройки": the mail account of the settings file in six fields. Each time it is shown the
// fields are read from the file; "Применить" writes them, "OK" writes them and closes, "Отмена"
// (or Escape) closes without writing.
class SettingsDialog : public QDialog {
 public:
  explicit SettingsDialog(tools::Settings& settings, QWidget* parent = nullptr);

  // Writes the six fields; a failure is shown and leaves the window open.
  bool apply();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  tools::Settings& settings_;
  std::array<QLineEdit*, tools::kMailFields.size()> fields_{};
};

}  // namespace flk::gui::mail
