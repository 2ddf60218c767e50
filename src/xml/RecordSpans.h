#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "xml/RecordCutter.h"

namespace flk::xml {

// Where the records of a file lie, as the cut found them: the offset and size of each, in file
// order. Twelve bytes a record, so that even a million records take little memory, and reading
// them again needs no second cut.
class RecordSpans {
 public:
  void clear();
  // False when the record is too large to be noted.
  bool add(std::uint64_t offset, std::size_t size);
  std::size_t size() const { return offsets_.size(); }
  std::uint64_t offset(std::size_t index) const { return offsets_[index]; }
  std::size_t size(std::size_t index) const { return sizes_[index]; }

 private:
  std::vector<std::uint64_t> offsets_;
  std::vector<std::uint32_t> sizes_;
};

// Reads the records of the file at their spans, in order, block by block, and hands each on;
// `visit` returns false to stop. Unusual when the file no longer has a record where the span
// says (it changed since the cut).
CutOutcome readSpans(const std::filesystem::path& path, const RecordSpans& spans,
                     std::string_view recordName,
                     const std::function<bool(std::string_view record)>& visit);

}  // namespace flk::xml
