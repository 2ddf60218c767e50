#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace flk::platform {

// Text inside the program is UTF-8; registries and protocols travel as windows-1251.
std::string cp1251ToUtf8(std::string_view bytes);
// The same conversion into a buffer of exactly cp1251Utf8Size(bytes) characters.
std::size_t cp1251Utf8Size(std::string_view bytes);
void cp1251ToUtf8(std::string_view bytes, char* out);
// What becomes of a character that windows-1251 lacks.
enum class Unmapped {
  QuestionMark,        // '?'
  CharacterReference,  // "&#x1F600;", for the text of an XML document, where it reads back whole
};
std::string utf8ToCp1251(std::string_view text, Unmapped unmapped = Unmapped::QuestionMark);
// Offset of the first byte that does not begin a well-formed UTF-8 character (no overlong forms,
// no surrogates, nothing past U+10FFFF); npos when the text is well-formed.
std::size_t firstInvalidUtf8(std::string_view bytes);
// Offset of the first byte windows-1251 leaves unassigned (0x98); npos when there is none.
std::size_t firstUnassignedCp1251(std::string_view bytes);

// One character decoded from the start of a UTF-8 text (which must not be empty): a malformed,
// overlong or truncated sequence gives U+FFFD for its first byte alone.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;
struct Utf8Sequence {
  char32_t codePoint;
  std::size_t length;
};
Utf8Sequence decodeUtf8(std::string_view text);

// A byte that continues a UTF-8 sequence (10xxxxxx) rather than starting a character.
inline constexpr bool isUtf8Continuation(char byte) {
  constexpr unsigned char kTopTwoBits = 0xC0;
  constexpr unsigned char kContinuationBits = 0x80;
  return (static_cast<unsigned char>(byte) & kTopTwoBits) == kContinuationBits;
}

// Length in characters (code points), which is what every length limit counts.
std::size_t utf8Length(std::string_view text);

// Upper and lower case for Latin and Cyrillic letters, independent of the machine's locale.
std::string toUpperText(std::string_view text);
std::string toLowerText(std::string_view text);

bool equalsIgnoreCase(std::string_view a, std::string_view b);

// The text without blanks, tabs and line ends around it.
std::string_view trimmed(std::string_view text);

}  // namespace flk::platform
