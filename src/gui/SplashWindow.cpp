#include "gui/SplashWindow.h"

#include <QVBoxLayout>

namespace flk::gui {

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen), bar_(new QProgressBar(this)), label_(new QLabel(this)) {
  setObjectName("frmInfoLoad");
  setWindowTitle("Загрузка справочников");
  label_->setObjectName("step");
  bar_->setMaximum(21);
  bar_->setMinimumHeight(28);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Загрузка справочников", this));
  layout->addWidget(bar_, 1);
  layout->addWidget(label_);
  resize(420, 110);
}

void SplashWindow::setProgress(const QString& label, int position, int maximum) {
  bar_->setMaximum(maximum);
  bar_->setValue(position);
  label_->setText(label);
  repaint();
}

}  // namespace flk::gui
