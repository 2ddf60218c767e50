#include "gui/CheckRunner.h"

namespace flk::gui {

CheckRunner::~CheckRunner() {
  wait();
}

bool CheckRunner::start(std::function<void()> check) {
  if (running()) {
    return false;
  }
  worker_.reset(QThread::create(std::move(check)));
  // The news of a worker that wait() already collected must not end a later one.
  connect(worker_.get(), &QThread::finished, this, [this, worker = worker_.get()] {
    if (worker_.get() == worker) {
      wait();
      emit finished();
    }
  });
  worker_->start();
  return true;
}

void CheckRunner::wait() {
  if (worker_) {
    worker_->wait();
    worker_.reset();
  }
}

}  // namespace flk::gui
