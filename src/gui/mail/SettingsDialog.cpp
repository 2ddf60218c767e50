/*
 * Edits the mail account through fields built from the kMailFields table. Showing the window loads
 * the values and apply() writes them back, both by table index, so edits dropped by a cancel are
 * overwritten at the next showing.
 */
#include "gui/mail/SettingsDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/mail/ToolWindow.h"

namespace flk::gui::mail {
namespace {

QString qText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

SettingsDialog::SettingsDialog(tools::Settings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
  setWindowTitle(QStringLiteral("Настройки"));
  makeCentredToolWindow(*this);
  auto* group = new QGroupBox(QStringLiteral("Настройки почты"), this);
  auto* form = new QFormLayout(group);
  // The index ties the table, fields_ and the MailFieldValues together: a row's position decides
  // which value its field shows and stores.
  for (std::size_t i = 0; i < tools::kMailFields.size(); ++i) {
    const tools::MailField& field = tools::kMailFields[i];
    fields_[i] = new QLineEdit(group);
    fields_[i]->setObjectName(qText(field.key));
    // The echo mode hides the characters on screen only; text() still returns what was typed, so
    // apply() stores the real value.
    if (field.secret) {
      fields_[i]->setEchoMode(QLineEdit::Password);
    }
    form->addRow(new QLabel(qText(field.caption), group), fields_[i]);
  }
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* applyButton = new QPushButton(QStringLiteral("Применить"), this);
  auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
  ok->setDefault(true);
  // The window closes only after a successful write; on failure it stays open with the typed
  // values, so the user can correct them and try again.
  connect(ok, &QPushButton::clicked, this, [this] {
    if (apply()) {
      accept();
    }
  });
  connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(applyButton);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
}

// Runs at each showing, not just the first, and replaces whatever text the fields held.
void SettingsDialog::showEvent(QShowEvent* event) {
  const tools::MailFieldValues values = tools::readMailFields(settings_);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    fields_[i]->setText(QString::fromStdString(values[i]));
  }
  centreOnScreen(*this);
  QDialog::showEvent(event);
}

bool SettingsDialog::apply() {
  tools::MailFieldValues values;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    values[i] = fields_[i]->text().toStdString();
  }
  // An empty string means the write succeeded; other text is the reason shown to the user.
  const std::string failure = tools::writeMailFields(settings_, values);
  if (!failure.empty()) {
    QMessageBox::critical(this, QStringLiteral("Ошибка"), QString::fromStdString(failure));
    return false;
  }
  return true;
}

}  // namespace flk::gui::mail
