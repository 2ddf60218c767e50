/*
 * Builds a small splash window with a caption, a progress bar and a step label; each setProgress()
 * call replaces the bar's range and value and the label's text, then paints them.
 */
#include "gui/SplashWindow.h"

#include <QVBoxLayout>

namespace flk::gui {

namespace {
// The loading's steps until its first report names their number.
constexpr int kLoadingSteps = 21;
constexpr int kBarHeight = 28;
constexpr QSize kWindowSize{420, 110};
}  // namespace

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen), bar_(new QProgressBar(this)), label_(new QLabel(this)) {
  setObjectName("frmInfoLoad");
  setWindowTitle("Загрузка справочников");
  label_->setObjectName("step");
  bar_->setMaximum(kLoadingSteps);
  bar_->setMinimumHeight(kBarHeight);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Загрузка справочников", this));
  layout->addWidget(bar_, 1);
  layout->addWidget(label_);
  resize(kWindowSize);
}

void SplashWindow::setProgress(const QString& label, int position, int maximum) {
  bar_->setMaximum(maximum);
  bar_->setValue(position);
  label_->setText(label);
  // update() would only schedule the painting for the event loop, which does not turn while the
  // caller is busy loading.
  repaint();
}

}  // namespace flk::gui
