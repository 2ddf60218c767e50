#include "protocol/xls/SharedStrings.h"

#include <algorithm>

namespace flk::protocol::xls {
namespace {

constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kExtSst = 0x00FF;
constexpr std::uint8_t kUtf16Flag = 0x01;
constexpr std::size_t kStringHeader = 3;  // character count and flags
constexpr std::size_t kRecordHeader = 4;
// A cell holds at most this many characters.
constexpr std::size_t kMaxCellText = 32767;
// EXTSST holds at most this many buckets of strings.
constexpr std::size_t kMaxBuckets = 128;
constexpr std::size_t kMinBucketSize = 8;
// The first half of a UTF-16 surrogate pair.
constexpr char16_t kHighSurrogateFirst = 0xD800;
constexpr char16_t kHighSurrogateLast = 0xDBFF;

std::u16string_view cellText(const std::u16string& text) {
  std::size_t length = std::min(text.size(), kMaxCellText);
  // Never cut a surrogate pair in half.
  if (length < text.size() && length > 0 && text[length - 1] >= kHighSurrogateFirst &&
      text[length - 1] <= kHighSurrogateLast) {
    --length;
  }
  return std::u16string_view(text).substr(0, length);
}

struct BucketStart {
  std::uint32_t streamPosition;
  std::uint16_t recordOffset;
};

// Splits the table over SST and CONTINUE records: a string's header never splits, and a string's
// characters that continue in the next record are preceded by their flags byte again.
class SstWriter {
 public:
  explicit SstWriter(BiffStream& stream) : stream_(stream), recordStart_(stream.position()) {}

  void header(std::uint32_t total, std::uint32_t unique) {
    payload_.put32(total);
    payload_.put32(unique);
  }

  BucketStart addString(std::u16string_view text) {
    const std::size_t firstChunk = kStringHeader + (text.empty() ? 0 : 2);
    if (room() < firstChunk) {
      flush();
    }
    const BucketStart start{
        static_cast<std::uint32_t>(recordStart_ + kRecordHeader + payload_.size()),
        static_cast<std::uint16_t>(kRecordHeader + payload_.size())};
    payload_.put16(static_cast<std::uint16_t>(text.size()));
    payload_.put8(kUtf16Flag);
    while (!text.empty()) {
      if (room() < 2) {
        flush();
        payload_.put8(kUtf16Flag);
      }
      const std::size_t count = std::min(text.size(), room() / 2);
      payload_.putUtf16(text.substr(0, count));
      text.remove_prefix(count);
    }
    return start;
  }

  void finish() { stream_.record(type_, payload_); }

 private:
  std::size_t room() const { return kMaxRecordData - payload_.size(); }

  void flush() {
    stream_.record(type_, payload_);
    payload_ = ByteWriter();
    type_ = kContinue;
    recordStart_ = stream_.position();
  }

  BiffStream& stream_;
  ByteWriter payload_;
  std::uint16_t type_ = kSst;
  std::size_t recordStart_;
};

}  // namespace

std::uint32_t SharedStrings::add(const std::u16string& text) {
  ++references_;
  const auto [found, inserted] =
      indexes_.try_emplace(text, static_cast<std::uint32_t>(strings_.size()));
  if (inserted) {
    strings_.push_back(text);
  }
  return found->second;
}

void SharedStrings::write(BiffStream& stream) const {
  const std::size_t bucketSize =
      std::max(kMinBucketSize, (strings_.size() + kMaxBuckets - 1) / kMaxBuckets);
  std::vector<BucketStart> buckets;
  SstWriter sst(stream);
  sst.header(references_, static_cast<std::uint32_t>(strings_.size()));
  for (std::size_t i = 0; i < strings_.size(); ++i) {
    const BucketStart start = sst.addString(cellText(strings_[i]));
    if (i % bucketSize == 0) {
      buckets.push_back(start);
    }
  }
  sst.finish();

  ByteWriter index;
  index.put16(static_cast<std::uint16_t>(bucketSize));
  for (const BucketStart& bucket : buckets) {
    index.put32(bucket.streamPosition);
    index.put16(bucket.recordOffset);
    index.put16(0);
  }
  stream.record(kExtSst, index);
}

}  // namespace flk::protocol::xls
