/*
 * Sets a dialog up as a modal tool window and centres its whole frame in the screen area left free
 * by task bars.
 */
#include "gui/mail/ToolWindow.h"

#include <QScreen>

namespace flk::gui::mail {

void makeCentredToolWindow(QDialog& dialog) {
  dialog.setWindowFlag(Qt::Tool);
  dialog.setModal(true);
}

void centreOnScreen(QDialog& dialog) {
  if (const QScreen* screen = dialog.screen()) {
    QRect frame = dialog.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    dialog.move(frame.topLeft());
  }
}

}  // namespace flk::gui::mail
