#pragma once

#include <QDialog>

namespace flk::gui::mail {

// A modal tool window centred on the screen it opens on.
void makeCentredToolWindow(QDialog& dialog);
void centreOnScreen(QDialog& dialog);

}  // namespace flk::gui::mail
