#pragma once

#include <string>
#include <string_view>

namespace flk::protocol::xls {

// UTF-8 text as UTF-16 code units; a malformed byte becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);

}  // namespace flk::protocol::xls
