#pragma once

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>

#include "logic/PersonalTable.h"

namespace flk::logic {

// A personal-data table read on a thread of its own, so that the run goes on with other work
// meanwhile; the first look at the table waits for the reading to end. Dropping it before then
// stops the reading.
class PendingPersonalTable {
 public:
  explicit PendingPersonalTable(std::filesystem::path fileName);
  PendingPersonalTable(const PendingPersonalTable&) = delete;
  PendingPersonalTable& operator=(const PendingPersonalTable&) = delete;

  const std::filesystem::path& fileName() const { return fileName_; }
  // The table, once read; rethrows what ended the reading.
  const PersonalTable& get() const;

 private:
  std::filesystem::path fileName_;
  mutable std::mutex mutex_;
  mutable std::condition_variable readyChanged_;
  bool ready_ = false;
  PersonalTable table_;
  std::exception_ptr failure_;
  // Last, so that it is joined (after a stop request) before the rest goes.
  std::jthread thread_;
};

}  // namespace flk::logic
