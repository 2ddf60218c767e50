#pragma once

#include <QDialog>

namespace flk::gui {

// "О программе": the running version and an "OK" button.
class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  AboutDialog(const QString& version, QWidget* parent = nullptr);
};

}  // namespace flk::gui
