/*
 * Carries the engine's reports from the checking thread to the window thread as Qt signals. Most
 * reports go through enqueue() into pending_ under mutex_, and deliver() empties that queue,
 * driven by a timer or by a call made on the window thread. Progress bypasses the queue: only its
 * latest values are kept, in atomics. Message boxes and questions go through runOnWindowThread(),
 * which holds the caller until the user has answered.
 */
#include "gui/WindowHost.h"

#include <QApplication>
#include <QThread>

namespace flk::gui {
namespace {

// How often queued reports reach the window while a check runs.
constexpr int kDeliveryIntervalMs = 50;

QString qText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

WindowHost::WindowHost(QObject* parent) : QObject(parent) {
  deliveryTimer_.setInterval(kDeliveryIntervalMs);
  connect(&deliveryTimer_, &QTimer::timeout, this, &WindowHost::deliver);
  deliveryTimer_.start();
}

bool WindowHost::onWindowThread() const {
  return QThread::currentThread() == thread();
}

void WindowHost::runOnWindowThread(const std::function<void()>& work) {
  if (onWindowThread()) {
    // Queued reports go out first, so the window already shows what led to the message box or
    // question.
    deliver();
    work();
    return;
  }
  // Capturing work by reference is sound because the blocking connection holds this thread until
  // the lambda has returned. On the window thread the same connection would deadlock, hence the
  // branch above.
  QMetaObject::invokeMethod(
      this,
      [this, &work] {
        deliver();
        work();
      },
      Qt::BlockingQueuedConnection);
}

void WindowHost::enqueue(Update update) {
  {
    const std::lock_guard lock(mutex_);
    pending_.push_back(std::move(update));
  }
  if (onWindowThread()) {
    deliver();
  }
}

void WindowHost::deliverProgress() {
  // The flag is cleared before the values are read, so a report arriving in between sets it again
  // and is delivered next time. Positions 3, 4 and 5 reported between two deliveries give one
  // signal with 5.
  if (progressChanged_.exchange(false)) {
    emit progressChanged(position_, maximum_);
  }
}

void WindowHost::deliver() {
  std::vector<Update> updates;
  {
    // The swap keeps the lock short and lets the signals run without it, so a slot may report
    // something itself without blocking on mutex_.
    const std::lock_guard lock(mutex_);
    updates.swap(pending_);
  }
  std::vector<base::JournalRow> batch;
  const auto flushBatch = [this, &batch] {
    if (!batch.empty()) {
      emit rowsAdded(batch);
      batch.clear();
    }
  };
  for (auto& update : updates) {
    if (auto* row = std::get_if<base::JournalRow>(&update)) {
      batch.push_back(std::move(*row));
      continue;
    }
    // Gathered rows must leave before any other kind of update to keep the order: row, row, log
    // line, row becomes rowsAdded with two rows, logLineAdded, then rowsAdded with one.
    flushBatch();
    if (const auto* line = std::get_if<LogLine>(&update)) {
      emit logLineAdded(qText(line->text));
    } else if (std::holds_alternative<Cleared>(update)) {
      emit cleared();
    } else if (const auto* status = std::get_if<Status>(&update)) {
      emit statusChanged(status->panel, qText(status->text));
    } else if (const auto* files = std::get_if<FileProgress>(&update)) {
      emit fileProgressChanged(files->read, files->count);
    } else if (const auto* busy = std::get_if<Unpacking>(&update)) {
      emit unpackingChanged(busy->busy);
    }
  }
  flushBatch();
  deliverProgress();
}

void WindowHost::logLine(std::string_view text) {
  enqueue(LogLine{std::string(text)});
}

// Unlike enqueue(), this does not deliver even on the window thread; rows wait for the next
// delivery so that they gather into a batch.
void WindowHost::journalRowAdded(const base::JournalRow& row) {
  const std::lock_guard lock(mutex_);
  pending_.push_back(row);
}

void WindowHost::journalCleared() {
  enqueue(Cleared{});
}

void WindowHost::progress(int position, int maximum) {
  position_ = position;
  maximum_ = maximum;
  progressChanged_ = true;
  if (onWindowThread()) {
    deliverProgress();
  }
}

void WindowHost::statusText(int panel, std::string_view text) {
  enqueue(Status{panel, std::string(text)});
}

void WindowHost::fileProgress(int filesRead, int fileCount) {
  enqueue(FileProgress{filesRead, fileCount});
}

void WindowHost::unpacking(bool busy) {
  enqueue(Unpacking{busy});
}

void WindowHost::showMessage(std::string_view caption, std::string_view text) {
  const QString title = caption.empty() ? QApplication::applicationName() : qText(caption);
  const QMessageBox::Icon icon =
      caption == "Ошибка" ? QMessageBox::Critical : QMessageBox::Information;
  const QString body = qText(text);
  runOnWindowThread([this, title, icon, body] {
    QMessageBox box(icon, title, body, QMessageBox::Ok, dialogParent_);
    answer(box);
  });
}

bool WindowHost::askYesNo(std::string_view caption, std::string_view text) {
  const QString title = qText(caption);
  const QString body = qText(text);
  bool yes = false;
  runOnWindowThread([this, title, body, &yes] {
    QMessageBox box(QMessageBox::Question, title, body, QMessageBox::Yes | QMessageBox::No,
                    dialogParent_);
    yes = answer(box) == QMessageBox::Yes;
  });
  return yes;
}

int WindowHost::answer(QMessageBox& box) {
  emit answerAwaited(true);
  // exec() runs its own event loop, so the delivery timer keeps firing while the box is open.
  const int button = box.exec();
  emit answerAwaited(false);
  return button;
}

void WindowHost::processEvents() {
  // On the worker thread this does nothing; the timer delivers its reports.
  if (onWindowThread()) {
    deliver();
    QCoreApplication::processEvents();
  }
}

}  // namespace flk::gui
