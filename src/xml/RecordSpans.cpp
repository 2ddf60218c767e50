#include "xml/RecordSpans.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>

namespace flk::xml {
namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;

// A window on the file that moves forward to each span asked for; it reads a block at a time
// and keeps what a span still needs.
class SpanWindow {
 public:
  explicit SpanWindow(const std::filesystem::path& path) : file_(path, std::ios::binary) {}

  bool opened() const { return static_cast<bool>(file_); }

  // The bytes of the span; empty when the file ends before it.
  std::string_view bytes(std::uint64_t offset, std::size_t size) {
    if (offset < start_ || offset + size > start_ + filled_) {
      moveTo(offset, size);
    }
    if (offset + size > start_ + filled_) {
      return {};
    }
    return {data_.get() + (offset - start_), size};
  }

 private:
  void moveTo(std::uint64_t offset, std::size_t size) {
    if (offset >= start_ && offset <= start_ + filled_) {
      const std::size_t skip = static_cast<std::size_t>(offset - start_);
      if (filled_ > skip) {
        std::memmove(data_.get(), data_.get() + skip, filled_ - skip);
      }
      filled_ -= skip;
    } else {
      file_.clear();
      file_.seekg(static_cast<std::streamoff>(offset));
      filled_ = 0;
    }
    start_ = offset;
    reserve(std::max(size, kBlockSize));
    while (filled_ < size && file_) {
      file_.read(data_.get() + filled_, static_cast<std::streamsize>(capacity_ - filled_));
      filled_ += static_cast<std::size_t>(file_.gcount());
    }
  }

  void reserve(std::size_t capacity) {
    if (capacity <= capacity_) {
      return;
    }
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    if (filled_ > 0) {
      std::memcpy(grown.get(), data_.get(), filled_);
    }
    data_ = std::move(grown);
    capacity_ = capacity;
  }

  std::ifstream file_;
  std::unique_ptr<char[]> data_;
  std::size_t capacity_ = 0;
  std::size_t filled_ = 0;
  std::uint64_t start_ = 0;  // offset in the file of the window's first byte
};

// A span still holds a record of that name: its start tag opens it, a '>' closes it.
bool holdsRecord(std::string_view bytes, std::string_view recordName) {
  constexpr std::string_view kAfterName = " \t\r\n/>";
  return bytes.size() > recordName.size() + 2 && bytes.front() == '<' &&
         bytes.substr(1, recordName.size()) == recordName &&
         kAfterName.find(bytes[recordName.size() + 1]) != std::string_view::npos &&
         bytes.back() == '>';
}

}  // namespace

void RecordSpans::clear() {
  offsets_.clear();
  sizes_.clear();
}

bool RecordSpans::add(std::uint64_t offset, std::size_t size) {
  if (size > std::numeric_limits<std::uint32_t>::max()) {
    return false;
  }
  offsets_.push_back(offset);
  sizes_.push_back(static_cast<std::uint32_t>(size));
  return true;
}

CutOutcome readSpans(const std::filesystem::path& path, const RecordSpans& spans,
                     std::string_view recordName,
                     const std::function<bool(std::string_view record)>& visit) {
  SpanWindow window(path);
  if (!window.opened()) {
    return CutOutcome::Unusual;
  }
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const std::string_view record = window.bytes(spans.offset(i), spans.size(i));
    if (!holdsRecord(record, recordName)) {
      return CutOutcome::Unusual;
    }
    if (!visit(record)) {
      return CutOutcome::Stopped;
    }
  }
  return CutOutcome::Whole;
}

}  // namespace flk::xml
