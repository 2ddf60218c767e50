/*
 * Lays out two stacked progress bars beside an autoscroll box and a cancel button; it handles no
 * events itself, and its owner drives the widgets through the accessors.
 */
#include "gui/RunPanel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace flk::gui {

RunPanel::RunPanel(QWidget* parent)
    : QWidget(parent),
      totalProgress_(new QProgressBar(this)),
      recordProgress_(new QProgressBar(this)),
      autoscroll_(new QCheckBox("Автопрокрутка", this)),
      cancel_(new QPushButton("Отмена ", this)) {
  setObjectName("Panel1");
  totalProgress_->setObjectName("totalProgress");
  recordProgress_->setObjectName("cxProgressBar1");
  autoscroll_->setObjectName("checkbox_autoscroll");
  cancel_->setObjectName("ButtonCancel");
  auto* bars = new QVBoxLayout;
  bars->addWidget(totalProgress_);
  bars->addWidget(recordProgress_);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  // The stretch of 1 gives spare width to the bars, while the box and button keep their natural
  // size.
  layout->addLayout(bars, 1);
  layout->addWidget(autoscroll_);
  layout->addWidget(cancel_);
}

}  // namespace flk::gui
