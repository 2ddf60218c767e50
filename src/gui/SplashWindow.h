#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

namespace flk::gui {

// "Загрузка справочников": the reference loading's progress while the program starts.
class SplashWindow : public QWidget {
  Q_OBJECT

 public:
  explicit SplashWindow(QWidget* parent = nullptr);

  // Shows the step and paints at once; the caller lets the events run.
  void setProgress(const QString& label, int position, int maximum);

 private:
  QProgressBar* bar_;
  QLabel* label_;
};

}  // namespace flk::gui
