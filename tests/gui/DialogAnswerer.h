#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace flk::test {

// Answers the modal dialogs a command opens, in the order they come, as a user would: presses a
// message box's button, fills a file dialog's name and filter. Remembers what the boxes said.
class DialogAnswerer : public QObject {
  Q_OBJECT

 public:
  DialogAnswerer();

  // The next message box is answered with this button ("&Yes", "&No", "OK" as the box's
  // standard buttons are named by their role).
  void pressYes();
  void pressNo();
  void pressOk();
  // The next file dialog gets this name and name filter (by position) and is accepted.
  void chooseFile(const QString& path, int filter = -1);
  void cancelFileDialog();

  bool done() const { return answers_.empty(); }
  // "caption|text" of every message box answered.
  std::vector<std::string> messages;
  // "caption|text" of the dialogs that came unasked and were closed, and "caption|refused path"
  // of the file dialogs that stayed open after their answer.
  std::vector<std::string> unexpected;

 private:
  void poll();

  QTimer timer_;
  std::deque<std::function<bool(QWidget*)>> answers_;
  QElapsedTimer unexpectedSince_;
};

}  // namespace flk::test
