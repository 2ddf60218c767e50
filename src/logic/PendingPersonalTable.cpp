/*
 * Loads a table on a worker thread started by the constructor and hands it over under a mutex:
 * table, failure and flag are published together, and get blocks until the flag is set.
 */
#include "logic/PendingPersonalTable.h"

#include <utility>

namespace flk::logic {

PendingPersonalTable::PendingPersonalTable(std::filesystem::path fileName)
    : fileName_(std::move(fileName)), thread_([this](std::stop_token stop) {
        PersonalTable table;
        std::exception_ptr failure;
        // An exception leaving a thread's function would end the program, so it is kept for get to
        // rethrow.
        try {
          table = LoadPersonalTable(fileName_, std::move(stop));
        } catch (...) {
          failure = std::current_exception();
        }
        const std::lock_guard lock(mutex_);
        table_ = std::move(table);
        failure_ = failure;
        ready_ = true;
        readyChanged_.notify_all();
      }) {}

const PersonalTable& PendingPersonalTable::get() const {
  std::unique_lock lock(mutex_);
  readyChanged_.wait(lock, [this] { return ready_; });
  if (failure_) {
    std::rethrow_exception(failure_);
  }
  return table_;
}

}  // namespace flk::logic
