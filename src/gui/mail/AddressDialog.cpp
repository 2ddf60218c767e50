/*
 * Asks the user for an address, offering those kept in the address book. The list is refilled at
 * each showing, and the text is handed back and confirmed in the book only when the window was
 * accepted.
 */
#include "gui/mail/AddressDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/mail/ToolWindow.h"

namespace flk::gui::mail {

namespace {
constexpr int kAddressWidth = 260;
}  // namespace

AddressDialog::AddressDialog(tools::Settings& settings, QWidget* parent)
    : QDialog(parent), book_(settings), addresses_(new QComboBox(this)) {
  setWindowTitle(QStringLiteral("Введите адрес"));
  makeCentredToolWindow(*this);
  addresses_->setEditable(true);
  // Otherwise the combo box would itself add typed text to its list on Enter; new addresses enter
  // through the book instead.
  addresses_->setInsertPolicy(QComboBox::NoInsert);
  addresses_->setMinimumWidth(kAddressWidth);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(addresses_->lineEdit(), &QLineEdit::returnPressed, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(addresses_);
  layout->addWidget(ok, 0, Qt::AlignRight);
}

void AddressDialog::showEvent(QShowEvent* event) {
  addresses_->clear();
  for (const auto& address : book_.load()) {
    addresses_->addItem(QString::fromStdString(address));
  }
  // Adding items to an empty combo box selects the first one, so the edit text is cleared after
  // the fill.
  addresses_->setEditText({});
  centreOnScreen(*this);
  QDialog::showEvent(event);
}

// An accepted empty text comes back as an empty string, distinct from the nullopt of a cancelled
// window.
std::optional<std::string> AddressDialog::ask() {
  if (exec() != QDialog::Accepted) {
    return std::nullopt;
  }
  std::string address = addresses_->currentText().toStdString();
  book_.confirm(address);
  return address;
}

}  // namespace flk::gui::mail
