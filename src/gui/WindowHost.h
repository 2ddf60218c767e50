#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "base/CheckHost.h"

namespace flk::gui {

// The window's face of the engine. The check runs on a worker thread: what it reports is queued
// and delivered to the window thread in order, journal rows in batches; message boxes and
// questions wait for the window thread to answer. Called on the window thread (start-up,
// commands), everything is delivered at once.
class WindowHost : public QObject, public base::CheckHost {
  Q_OBJECT

 public:
  explicit WindowHost(QObject* parent = nullptr);

  // Message boxes and questions are shown over this widget.
  void setDialogParent(QWidget* widget) { dialogParent_ = widget; }
  // Runs the function on the window thread and waits for it.
  void runOnWindowThread(const std::function<void()>& work);
  // Delivers everything queued so far (window thread only).
  void deliver();

  void consoleLine(std::string_view) override {}
  void logLine(std::string_view text) override;
  void journalRowAdded(const base::JournalRow& row) override;
  void journalCleared() override;
  void progress(int position, int maximum) override;
  void statusText(int panel, std::string_view text) override;
  void showMessage(std::string_view caption, std::string_view text) override;
  bool askYesNo(std::string_view caption, std::string_view text) override;
  void processEvents() override;
  void fileProgress(int filesRead, int fileCount) override;
  void unpacking(bool busy) override;

 signals:
  void rowsAdded(const std::vector<flk::base::JournalRow>& rows);
  void cleared();
  void logLineAdded(const QString& text);
  void statusChanged(int panel, const QString& text);
  void progressChanged(int position, int maximum);
  void fileProgressChanged(int filesRead, int fileCount);
  void unpackingChanged(bool busy);
  // A message box or question waits for the clerk (true) or was answered (false).
  void answerAwaited(bool waiting);

 private:
  struct LogLine {
    std::string text;
  };
  struct Cleared {};
  struct Status {
    int panel;
    std::string text;
  };
  struct FileProgress {
    int read;
    int count;
  };
  struct Unpacking {
    bool busy;
  };
  using Update = std::variant<base::JournalRow, LogLine, Cleared, Status, FileProgress, Unpacking>;

  bool onWindowThread() const;
  void enqueue(Update update);
  void deliverProgress();
  // Shows the box on the window thread and waits for its answer.
  int answer(QMessageBox& box);

  std::mutex mutex_;
  std::vector<Update> pending_;
  std::atomic<int> position_{0};
  std::atomic<int> maximum_{0};
  std::atomic<bool> progressChanged_{false};
  QTimer deliveryTimer_;
  QPointer<QWidget> dialogParent_;
};

}  // namespace flk::gui
