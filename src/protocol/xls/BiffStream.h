#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace flk::protocol::xls {

// Little-endian bytes, as every structure of a BIFF8 workbook and a compound file is stored.
class ByteWriter {
 public:
  void put8(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
  void put16(std::uint16_t value);
  void put32(std::uint32_t value);
  void put64(std::uint64_t value);
  void putUtf16(std::u16string_view text);
  void putBytes(std::string_view bytes) { bytes_.append(bytes); }
  void putZeros(std::size_t count) { bytes_.append(count, '\0'); }
  // Overwrites four bytes written earlier.
  void patch32(std::size_t offset, std::uint32_t value);

  std::size_t size() const { return bytes_.size(); }
  const std::string& bytes() const { return bytes_; }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Largest payload of one BIFF8 record; longer data continues in CONTINUE records.
inline constexpr std::size_t kMaxRecordData = 8224;

// A BIFF8 record stream: each record is its type, its payload size and the payload.
class BiffStream {
 public:
  void record(std::uint16_t type, std::string_view payload);
  void record(std::uint16_t type, const ByteWriter& payload) { record(type, payload.bytes()); }
  // Stream position of the next record.
  std::size_t position() const { return out_.size(); }
  void patch32(std::size_t offset, std::uint32_t value) { out_.patch32(offset, value); }
  std::string take() { return out_.take(); }

 private:
  ByteWriter out_;
};

}  // namespace flk::protocol::xls
