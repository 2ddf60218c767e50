/*
 * Connects the protocol sending code to the mail windows. Both send commands pass it the callbacks
 * made by services(), which ask for the address, read the mail account and switch the busy cursor,
 * and reduce its result to whether the letter was sent.
 */
#include "gui/mail/MailCommands.h"

#include <QApplication>

#include "gui/mail/AddressDialog.h"
#include "gui/mail/SettingsDialog.h"
#include "tools/MailSettings.h"

namespace flk::gui::mail {

MailCommands::MailCommands(tools::Settings& settings, QWidget* parent)
    : settings_(settings), parent_(parent) {}

void MailCommands::showSettings() {
  SettingsDialog dialog(settings_, parent_);
  dialog.exec();
}

// The first two callbacks capture this, so they must not be called after this object is gone.
protocol::MailServices MailCommands::services() {
  return {[this] {
            AddressDialog dialog(settings_, parent_);
            return dialog.ask();
          },
          [this] {
            settings_.reload();
            return tools::readMailAccount(settings_);
          },
          [](bool busy) {
            if (busy) {
              // Qt keeps override cursors on a stack, so each call with true needs one with false.
              QApplication::setOverrideCursor(Qt::WaitCursor);
            } else {
              QApplication::restoreOverrideCursor();
            }
          }};
}

bool MailCommands::sendProtocol(base::RunContext& run) {
  return protocol::SendProt(run, services()).sent;
}

bool MailCommands::sendOpenedProtocol(base::RunContext& run,
                                      const std::filesystem::path& registryArchive) {
  return protocol::SaveAndSendProt(run, registryArchive, services()).sent;
}

}  // namespace flk::gui::mail
