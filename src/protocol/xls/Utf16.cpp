/*
 * Decodes UTF-8 one sequence at a time and encodes each code point as one or two UTF-16 units.
 */
#include "protocol/xls/Utf16.h"

#include "platform/TextEncoding.h"

namespace flk::protocol::xls {

std::u16string utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const platform::Utf8Sequence decoded = platform::decodeUtf8(text);
    text.remove_prefix(decoded.length);
    if (decoded.codePoint < 0x10000) {
      out.push_back(static_cast<char16_t>(decoded.codePoint));
    } else {
      // U+1F600 leaves 0xF600: its upper ten bits give 0xD83D, its lower ten 0xDE00.
      const char32_t offset = decoded.codePoint - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    }
  }
  return out;
}

}  // namespace flk::protocol::xls
