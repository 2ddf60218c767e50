#pragma once

#include <filesystem>
#include <memory>

#include "logic/PendingPersonalTable.h"

namespace flk::zorn200 {

// The persons of a run's personal-data file. Its own check and the check of the main file both
// need them; they are read once, on a thread of their own, from the first of the two checks on.
class PersonsOfRun {
 public:
  // The table of the file: the one begun earlier in this run, or one begun now.
  const logic::PendingPersonalTable& of(const std::filesystem::path& personalFile);
  // A run begins or its main file is done: the table is let go.
  void forget() { table_.reset(); }

 private:
  std::unique_ptr<logic::PendingPersonalTable> table_;
};

}  // namespace flk::zorn200
