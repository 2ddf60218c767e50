#pragma once

#include <QDialog>
#include <string_view>

namespace flk::gui::mail {

// "О программе": the program's version and an "OK" button.
class AboutDialog : public QDialog {
 public:
  explicit AboutDialog(std::string_view programVersion, QWidget* parent = nullptr);
};

}  // namespace flk::gui::mail
