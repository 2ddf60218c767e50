#pragma once

namespace flk::gui {

// Qt's own Russian texts for the standard dialogs and buttons (file dialogs, "Да"/"Нет",
// context menus of text fields). False when the translations are not installed (package
// qt6-translations-l10n); the dialogs then stay in English.
bool installRussianTranslations();

}  // namespace flk::gui
