/*
 * Keeps a single table and replaces it when the path differs, which invalidates the reference
 * returned before.
 */
#include "zorn200/PersonsOfRun.h"

namespace flk::zorn200 {

const logic::PendingPersonalTable& PersonsOfRun::of(const std::filesystem::path& personalFile) {
  if (table_ == nullptr || table_->fileName() != personalFile) {
    table_ = std::make_unique<logic::PendingPersonalTable>(personalFile);
  }
  return *table_;
}

}  // namespace flk::zorn200
