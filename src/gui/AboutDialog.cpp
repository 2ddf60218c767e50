/*
 * Builds the modal-style box with the icon, the program's title, the version passed in and one
 * button that accepts the dialog; all widgets are children of the dialog, which deletes them.
 */
#include "gui/AboutDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace flk::gui {

AboutDialog::AboutDialog(const QString& version, QWidget* parent) : QDialog(parent) {
  setObjectName("About");
  setWindowTitle("О программе");
  auto* icon = new QLabel(this);
  icon->setPixmap(
      QPixmap(":/flk/flk.png").scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  auto* title = new QLabel("Утилита ФЛК", this);
  // font() gives the label's font to copy, so the bold version has to be set back on the label.
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  auto* versionLabel = new QLabel("Версия " + version, this);
  versionLabel->setObjectName("version");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(icon, 0, Qt::AlignHCenter);
  layout->addWidget(title, 0, Qt::AlignHCenter);
  layout->addWidget(versionLabel, 0, Qt::AlignHCenter);
  layout->addWidget(buttons);
}

}  // namespace flk::gui
