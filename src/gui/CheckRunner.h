#pragma once

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

namespace flk::gui {

// Runs one check at a time on a worker thread and tells the window thread when it ended.
class CheckRunner : public QObject {
  Q_OBJECT

 public:
  explicit CheckRunner(QObject* parent = nullptr) : QObject(parent) {}
  ~CheckRunner() override;

  bool running() const { return worker_ != nullptr; }
  // False while a check runs.
  bool start(std::function<void()> check);
  // Waits for the running check (window thread only).
  void wait();

 signals:
  void finished();

 private:
  std::unique_ptr<QThread> worker_;
};

}  // namespace flk::gui
