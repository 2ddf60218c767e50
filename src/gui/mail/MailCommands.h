#pragma once

#include <QPointer>
#include <QWidget>
#include <filesystem>

#include "base/RunContext.h"
#include "protocol/SendProt.h"
#include "tools/Settings.h"

namespace flk::gui::mail {

// The main window's mail commands over the settings file: the menu item "Настройки", the button
// "Отправить протокол ФЛК " (and the menu item "Отправить протокол") and the last step of
// "Открыть, Сохранить и Отправить". Each command opens its window anew over the parent.
class MailCommands {
 public:
  MailCommands(tools::Settings& settings, QWidget* parent);

  void showSettings();
  bool sendProtocol(base::RunContext& run);
  // After the open command checked the registry archive: its protocol archive, then the letter.
  bool sendOpenedProtocol(base::RunContext& run, const std::filesystem::path& registryArchive);

  protocol::MailServices services();

 private:
  tools::Settings& settings_;
  QPointer<QWidget> parent_;
};

}  // namespace flk::gui::mail
