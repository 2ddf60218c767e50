#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace flk::protocol {

// The UTF-8 text in the named character set; nothing when the set is unknown or lacks one of the
// text's characters.
std::optional<std::string> encodeText(std::string_view text, std::string_view charSet);

// A header value: as it is when it is plain ASCII, otherwise an encoded word (RFC 2047, base64)
// of the text in the character set.
std::optional<std::string> headerText(std::string_view text, std::string_view charSet);

// The date of a letter (RFC 5322) in UTC, with English day and month names whatever the locale.
std::string mailDate(std::time_t time);

// True when a text may stand in a header line: no control characters (which would end the line
// and start a header of the sender's choosing).
bool isHeaderSafe(std::string_view text);

}  // namespace flk::protocol
