#pragma once

#include <QComboBox>
#include <QDialog>
#include <optional>
#include <string>

#include "tools/AddressBook.h"

namespace flk::gui::mail {

// "Введите адрес": an editable list of the remembered addresses and the default button "OK"
// (Enter in the list does the same).
class AddressDialog : public QDialog {
 public:
  explicit AddressDialog(tools::Settings& settings, QWidget* parent = nullptr);

  // Shows the window modally (inputAdr): the text of the list when it was closed with OK, which
  // is then remembered unless listed; nothing otherwise.
  std::optional<std::string> ask();

  QComboBox& addressBox() { return *addresses_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  tools::AddressBook book_;
  QComboBox* addresses_;
};

}  // namespace flk::gui::mail
