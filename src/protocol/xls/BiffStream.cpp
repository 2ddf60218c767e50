/*
 * Builds little-endian byte strings and frames them as BIFF records. The wider put methods are
 * made of the narrower ones, so put16 fixes the byte order, and patch32 has to repeat that order
 * by itself.
 */
#include "protocol/xls/BiffStream.h"

#include <stdexcept>

namespace flk::protocol::xls {

void ByteWriter::put16(std::uint16_t value) {
  put8(static_cast<std::uint8_t>(value & 0xFF));
  put8(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::put32(std::uint32_t value) {
  put16(static_cast<std::uint16_t>(value & 0xFFFF));
  put16(static_cast<std::uint16_t>(value >> 16));
}

void ByteWriter::put64(std::uint64_t value) {
  put32(static_cast<std::uint32_t>(value & 0xFFFFFFFF));
  put32(static_cast<std::uint32_t>(value >> 32));
}

void ByteWriter::putUtf16(std::u16string_view text) {
  for (const char16_t unit : text) {
    put16(static_cast<std::uint16_t>(unit));
  }
}

void ByteWriter::patch32(std::size_t offset, std::uint32_t value) {
  // The four bytes must already exist, otherwise at() throws std::out_of_range. The value 0x0A2C
  // is stored as 2C 0A 00 00.
  for (int i = 0; i < 4; ++i) {
    bytes_.at(offset + i) = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

void BiffStream::record(std::uint16_t type, std::string_view payload) {
  // Checked before anything is written, so a refused record leaves the stream unchanged. Longer
  // data is not split here; the caller has to do that.
  if (payload.size() > kMaxRecordData) {
    throw std::length_error("BIFF record too long");
  }
  out_.put16(type);
  out_.put16(static_cast<std::uint16_t>(payload.size()));
  out_.putBytes(payload);
}

}  // namespace flk::protocol::xls
