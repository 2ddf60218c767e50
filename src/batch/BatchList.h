#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "batch/RowState.h"

namespace flk::batch {

struct BatchRow {
  std::filesystem::path file;  // full path of a registry archive
  RowState state = RowState::Queued;
};

// The archives of a batch in the order they were added, each with its state. Duplicates are kept.
class BatchList {
 public:
  // Appends an existing file as queued; a path that does not exist is ignored. True when added.
  bool addFile(const std::filesystem::path& file);
  // Appends every archive of the folder and its subfolders (see findBatchArchives); the number
  // added.
  std::size_t addFolder(const std::filesystem::path& folder);
  void clear() { rows_.clear(); }
  void remove(std::size_t index);
  void setState(std::size_t index, RowState state) { rows_.at(index).state = state; }

  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const BatchRow& operator[](std::size_t index) const { return rows_[index]; }
  const std::vector<BatchRow>& rows() const { return rows_; }

 private:
  std::vector<BatchRow> rows_;
};

}  // namespace flk::batch
