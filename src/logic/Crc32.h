#pragma once

#include <cstdint>
#include <istream>
#include <string_view>

// CRC-32 as zlib computes it (reflected polynomial 0xEDB88320).
namespace flk::logic {

// CRC-32 of the bytes of the text; 0 for the empty text.
std::uint32_t Crc32OfText(std::string_view bytes);
// CRC-32 of a stream from its current position to its end, read in chunks of up to 32 768 bytes;
// 0 when nothing can be read.
std::uint32_t Crc32OfStream(std::istream& stream);

}  // namespace flk::logic
