#pragma once

#include <QElapsedTimer>

namespace flk::gui {

// The elapsed time of a run, without the time the run waited for the clerk's answer.
class RunClock {
 public:
  void start() {
    timer_.start();
    waited_ = 0;
    pausedAt_ = -1;
  }
  // The run waits for an answer; nested waits count once.
  void pause() {
    if (pauses_++ == 0 && timer_.isValid()) {
      pausedAt_ = timer_.elapsed();
    }
  }
  void resume() {
    if (pauses_ > 0 && --pauses_ == 0 && pausedAt_ >= 0) {
      waited_ += timer_.elapsed() - pausedAt_;
      pausedAt_ = -1;
    }
  }
  qint64 elapsedMs() const {
    if (!timer_.isValid()) {
      return 0;
    }
    return (pausedAt_ >= 0 ? pausedAt_ : timer_.elapsed()) - waited_;
  }

 private:
  QElapsedTimer timer_;
  qint64 waited_ = 0;
  qint64 pausedAt_ = -1;
  int pauses_ = 0;
};

}  // namespace flk::gui
