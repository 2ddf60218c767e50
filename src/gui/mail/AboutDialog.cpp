/*
 * Builds a small modal window that shows the program's name and the version text it was given,
 * over one centred button that closes it.
 */
#include "gui/mail/AboutDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace flk::gui::mail {

AboutDialog::AboutDialog(std::string_view programVersion, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("О программе"));
  setModal(true);
  auto* name = new QLabel(QStringLiteral("Утилита ФЛК"), this);
  // The view need not end with a zero byte, so its length is passed along with the pointer.
  auto* version = new QLabel(
      QString::fromUtf8(programVersion.data(), static_cast<qsizetype>(programVersion.size())),
      this);
  version->setObjectName(QStringLiteral("version"));
  // Lets the user select the version with the mouse and copy it.
  version->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(name, 0, Qt::AlignHCenter);
  layout->addWidget(version, 0, Qt::AlignHCenter);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
}

}  // namespace flk::gui::mail
