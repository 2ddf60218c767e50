#include "DialogAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

namespace flk::test {
namespace {

constexpr qint64 kUnexpectedDialogMs = 3000;
// The object name of the file name field in Qt's own file dialog.
constexpr const char* kFileNameField = "fileNameEdit";

std::function<bool(QWidget*)> pressButton(std::vector<std::string>& messages,
                                          QMessageBox::StandardButton button) {
  return [&messages, button](QWidget* widget) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box == nullptr || box->button(button) == nullptr) {
      return false;
    }
    messages.push_back((box->windowTitle() + "|" + box->text()).toStdString());
    box->button(button)->click();
    return true;
  };
}

}  // namespace

DialogAnswerer::DialogAnswerer() {
  timer_.setInterval(20);
  connect(&timer_, &QTimer::timeout, this, &DialogAnswerer::poll);
  timer_.start();
}

void DialogAnswerer::pressYes() {
  answers_.push_back(pressButton(messages, QMessageBox::Yes));
}

void DialogAnswerer::pressNo() {
  answers_.push_back(pressButton(messages, QMessageBox::No));
}

void DialogAnswerer::pressOk() {
  answers_.push_back(pressButton(messages, QMessageBox::Ok));
}

void DialogAnswerer::chooseFile(const QString& path, int filter) {
  answers_.push_back([this, path, filter](QWidget* widget) {
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    if (dialog == nullptr) {
      return false;
    }
    if (filter >= 0) {
      dialog->selectNameFilter(dialog->nameFilters().value(filter));
    }
    // The path is typed into the name field as a user does. QFileDialog::selectFile would leave
    // that field alone once it has the focus, which it gets as soon as the dialog's window is
    // active, and the dialog would then take its folder for the answer.
    auto* name = dialog->findChild<QLineEdit*>(kFileNameField);
    if (name == nullptr) {
      return false;
    }
    name->setText(QFileInfo(path).absoluteFilePath());
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    if (dialog->isVisible()) {
      unexpected.push_back((dialog->windowTitle() + "|refused " + path).toStdString());
    }
    return true;
  });
}

void DialogAnswerer::cancelFileDialog() {
  answers_.push_back([](QWidget* widget) {
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    if (dialog == nullptr) {
      return false;
    }
    dialog->reject();
    return true;
  });
}

void DialogAnswerer::poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || !modal->isVisible()) {
    unexpectedSince_.invalidate();
    return;
  }
  if (!answers_.empty() && answers_.front()(modal)) {
    answers_.pop_front();
    return;
  }
  // A dialog nobody expected is closed after a while, so that the test fails instead of hanging.
  if (!unexpectedSince_.isValid()) {
    unexpectedSince_.start();
  } else if (unexpectedSince_.elapsed() > kUnexpectedDialogMs) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    unexpected.push_back(
        (modal->windowTitle() + "|" + (box ? box->text() : QString())).toStdString());
    QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
    unexpectedSince_.invalidate();
  }
}

}  // namespace flk::test
