#pragma once

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

namespace flk::gui {

// Shown during a run: files read, records or logical-check progress, "Автопрокрутка" and the
// cancel button.
class RunPanel : public QWidget {
  Q_OBJECT

 public:
  explicit RunPanel(QWidget* parent = nullptr);

  QProgressBar* totalProgress() const { return totalProgress_; }
  QProgressBar* recordProgress() const { return recordProgress_; }
  QCheckBox* autoscroll() const { return autoscroll_; }
  QPushButton* cancelButton() const { return cancel_; }

 private:
  QProgressBar* totalProgress_;
  QProgressBar* recordProgress_;
  QCheckBox* autoscroll_;
  QPushButton* cancel_;
};

}  // namespace flk::gui
