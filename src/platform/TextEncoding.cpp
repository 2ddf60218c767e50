/*
 * Converts text between windows-1251 and UTF-8, checks and measures UTF-8, and maps case. One
 * table of the upper 128 bytes drives both directions: a packed UTF-8 form of it is built at
 * compile time for reading, and a reverse map on first use for writing. Functions that work by
 * character step through decodeUtf8, where a malformed byte becomes U+FFFD and decoding resumes at
 * the next byte. The strict check, firstInvalidUtf8, has its own byte-level rules instead, so that
 * it can report an offset.
 */
#include "platform/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace flk::platform {
namespace {

// Unicode code points of the windows-1251 bytes 0x80..0xFF (0 where the byte is unassigned).
constexpr std::array<char32_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Writes one to four bytes depending on the range of the code point. U+0416 takes two: 0xC0 | 0x10
// = 0xD0 and 0x80 | 0x16 = 0x96.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Needs pos to be inside the text. It moves pos by at least one byte, even on malformed input, so
// the loops built on it end.
char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
  const Utf8Sequence sequence = decodeUtf8(text.substr(pos));
  pos += sequence.length;
  return sequence.codePoint;
}

// UTF-8 form of each byte of the upper half, packed for copying (unassigned bytes read as '?').
struct HighByteUtf8 {
  // Three bytes are enough because the table holds no code point above U+FFFF.
  std::array<char, 3> bytes{};
  std::uint8_t size = 0;
};

constexpr HighByteUtf8 packedUtf8(char32_t cp) {
  HighByteUtf8 packed;
  if (cp < 0x80) {
    packed.bytes[0] = static_cast<char>(cp);
    packed.size = 1;
  } else if (cp < 0x800) {
    packed.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
    packed.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
    packed.size = 2;
  } else {
    packed.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
    packed.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    packed.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
    packed.size = 3;
  }
  return packed;
}

// Entry i belongs to byte 0x80 + i, so users subtract 0x80 from the byte first.
constexpr std::array<HighByteUtf8, 128> kHighHalfUtf8 = [] {
  std::array<HighByteUtf8, 128> table{};
  for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
    table[i] = packedUtf8(kHighHalf[i] == 0 ? U'?' : kHighHalf[i]);
  }
  return table;
}();

// Length of the run of 7-bit bytes at the start of the text, found a machine word at a time:
// registry and reference files are mostly markup and digits.
std::size_t asciiRun(std::string_view bytes) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t pos = 0;
  for (; pos + sizeof(std::uint64_t) <= bytes.size(); pos += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    // Copying avoids an unaligned read, since the text may start at any address.
    std::memcpy(&word, bytes.data() + pos, sizeof word);
    // Some byte of this word has its top bit set; the loop below finds which. If the first such
    // byte is at offset 11 of a 20-byte text, this loop stops at 8 and the next one steps on to
    // 11.
    if ((word & kHighBits) != 0) {
      break;
    }
  }
  while (pos < bytes.size() && static_cast<unsigned char>(bytes[pos]) < 0x80) {
    ++pos;
  }
  return pos;
}

const std::unordered_map<char32_t, char>& reverseTable() {
  static const auto table = [] {
    std::unordered_map<char32_t, char> map;
    for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
      // The unassigned byte 0x98 is left out, otherwise code point 0 would map to it.
      if (kHighHalf[i] != 0) {
        map.emplace(kHighHalf[i], static_cast<char>(0x80 + i));
      }
    }
    return map;
  }();
  return table;
}

// The basic letters lie 0x20 below their small forms, while U+0450..U+045F lie 0x50 from theirs:
// U+0451 becomes U+0401. Other code points are returned unchanged.
char32_t upperOf(char32_t cp) {
  if ((cp >= U'a' && cp <= U'z') || (cp >= 0x0430 && cp <= 0x044F)) {
    return cp - 0x20;
  }
  if (cp >= 0x0450 && cp <= 0x045F) {
    return cp - 0x50;
  }
  return cp;
}

// The reverse of upperOf over the same ranges: U+0401 becomes U+0451.
char32_t lowerOf(char32_t cp) {
  if ((cp >= U'A' && cp <= U'Z') || (cp >= 0x0410 && cp <= 0x042F)) {
    return cp + 0x20;
  }
  if (cp >= 0x0400 && cp <= 0x040F) {
    return cp + 0x50;
  }
  return cp;
}

// Decodes, maps and encodes again, one code point at a time. A malformed byte comes out as the
// three bytes of U+FFFD, so the result can outgrow the reserved size.
template <typename Map>
std::string mapCodePoints(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    appendUtf8(out, map(nextCodePoint(text, pos)));
  }
  return out;
}

}  // namespace

Utf8Sequence decodeUtf8(std::string_view text) {
  constexpr Utf8Sequence kMalformed{kReplacementCharacter, 1};
  const auto lead = static_cast<std::uint8_t>(text[0]);
  if (lead < 0x80) {
    return {lead, 1};
  }
  std::size_t length = 0;
  char32_t codePoint = 0;
  // The top bits of the lead byte give the length, the rest the first bits of the value. For D0 96
  // that is 0x10, then 0x10 << 6 | 0x16 = 0x416.
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    codePoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    codePoint = lead & 0x07;
  } else {
    // A continuation byte without a lead, or a lead of 0xF8 and above.
    return kMalformed;
  }
  if (text.size() < length) {
    return kMalformed;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(text[i]);
    if ((next & 0xC0) != 0x80) {
      return kMalformed;
    }
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  // Overlong means that a shorter form exists: C0 AF would decode to 0x2F, which fits in one byte.
  const bool overlong = (length == 2 && codePoint < 0x80) || (length == 3 && codePoint < 0x800) ||
                        (length == 4 && codePoint < 0x10000);
  const bool invalid = codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF);
  return overlong || invalid ? kMalformed : Utf8Sequence{codePoint, length};
}

// Must walk the bytes just as the buffer form of cp1251ToUtf8 does, since its result sizes that
// buffer. The bytes 41 C0 98 count 1 + 2 + 1 = 4, the last one being read as '?'.
std::size_t cp1251Utf8Size(std::string_view bytes) {
  std::size_t size = 0;
  while (!bytes.empty()) {
    const std::size_t run = asciiRun(bytes);
    size += run;
    bytes.remove_prefix(run);
    if (!bytes.empty()) {
      // asciiRun stopped here, so the byte is at least 0x80 and the index lies within 0..127.
      size += kHighHalfUtf8[static_cast<unsigned char>(bytes.front()) - 0x80].size;
      bytes.remove_prefix(1);
    }
  }
  return size;
}

// Writes no terminating zero and does not check the room in the buffer.
void cp1251ToUtf8(std::string_view bytes, char* out) {
  while (!bytes.empty()) {
    const std::size_t run = asciiRun(bytes);
    std::memcpy(out, bytes.data(), run);
    out += run;
    bytes.remove_prefix(run);
    if (!bytes.empty()) {
      const HighByteUtf8& sequence =
          kHighHalfUtf8[static_cast<unsigned char>(bytes.front()) - 0x80];
      std::memcpy(out, sequence.bytes.data(), sequence.size);
      out += sequence.size;
      bytes.remove_prefix(1);
    }
  }
}

std::string cp1251ToUtf8(std::string_view bytes) {
  std::string out(cp1251Utf8Size(bytes), '\0');
  cp1251ToUtf8(bytes, out.data());
  return out;
}

// Reports where the bad character starts, not the byte that broke it: for 41 D0 41 the answer is
// 1, although the byte at 2 is the wrong one.
std::size_t firstInvalidUtf8(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    if (lead < 0x80) {
      ++pos;
      continue;
    }
    // Bounds of the second byte narrow the first: they exclude overlong forms, surrogates and
    // code points past U+10FFFF.
    int extra = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out because they could encode nothing but overlong forms of 7-bit
    // characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      // After E0, a second byte below A0 would mean a value under U+0800; after ED, one above 9F
      // would mean a surrogate.
      low = lead == 0xE0 ? 0xA0 : 0x80;
      high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      // After F0, a second byte below 90 would mean a value under U+10000; after F4, one above 8F
      // would pass U+10FFFF.
      low = lead == 0xF0 ? 0x90 : 0x80;
      high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
      return pos;
    }
    for (int i = 1; i <= extra; ++i) {
      if (pos + i >= bytes.size()) {
        return pos;
      }
      const auto next = static_cast<unsigned char>(bytes[pos + i]);
      if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
        return pos;
      }
    }
    pos += static_cast<std::size_t>(extra) + 1;
  }
  return std::string_view::npos;
}

std::size_t firstUnassignedCp1251(std::string_view bytes) {
  return bytes.find('\x98');
}

// U+FFFD is not in the reverse table, so a malformed input byte ends up as '?' or "&#xFFFD;",
// depending on the mode.
std::string utf8ToCp1251(std::string_view text, Unmapped unmapped) {
  std::string out;
  out.reserve(text.size());
  const auto& table = reverseTable();
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t cp = nextCodePoint(text, pos);
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (const auto it = table.find(cp); it != table.end()) {
      out.push_back(it->second);
    } else if (unmapped == Unmapped::CharacterReference) {
      // The longest reference, "&#x10FFFF;", takes 10 characters and a terminating zero.
      char reference[16];
      std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(cp));
      out += reference;
    } else {
      out.push_back('?');
    }
  }
  return out;
}

// Counts the bytes that do not continue a character, without validating: D0 96 31 gives 2.
std::size_t utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++count;
    }
  }
  return count;
}

std::string toUpperText(std::string_view text) {
  return mapCodePoints(text, upperOf);
}

std::string toLowerText(std::string_view text) {
  return mapCodePoints(text, lowerOf);
}

// Returns a view into the caller's text, which must outlive it. For "  ab " the first kept offset
// is 2 and the last 3, so the length is 2.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Malformed bytes become U+FFFD on both sides, so two different ones compare as equal.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return toUpperText(a) == toUpperText(b);
}

}  // namespace flk::platform
