#include "logic/Crc32.h"

#include <zlib.h>

#include <array>
#include <sstream>
#include <string>

namespace flk::logic {

std::uint32_t Crc32OfText(std::string_view bytes) {
  std::istringstream stream{std::string(bytes)};
  return Crc32OfStream(stream);
}

std::uint32_t Crc32OfStream(std::istream& stream) {
  // A buffer per call, so that checksums may be computed side by side.
  std::array<char, 32768> buffer{};
  uLong crc = crc32(0L, Z_NULL, 0);
  while (stream) {
    stream.read(buffer.data(), buffer.size());
    const auto count = static_cast<uInt>(stream.gcount());
    if (count == 0) {
      break;
    }
    crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), count);
  }
  return static_cast<std::uint32_t>(crc);
}

}  // namespace flk::logic
