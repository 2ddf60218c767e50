/*
 * Prepares text for mail: converts UTF-8 to a named character set through iconv, wraps non-ASCII
 * header values as base64 encoded words, formats dates and tests header values for control
 * characters. A header value passes through the conversion first and the base64 step after it, so
 * the encoded bytes match the character set named beside them. Failures of conversion come back as
 * an empty optional.
 */
#include "protocol/MailText.h"

#include <iconv.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

namespace flk::protocol {
namespace {

class Converter {
 public:
  explicit Converter(const std::string& charSet) : handle_(iconv_open(charSet.c_str(), "UTF-8")) {}
  ~Converter() {
    if (valid()) {
      iconv_close(handle_);
    }
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  // iconv_open reports failure as the pointer value -1, not null, so a null test would miss it.
  bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return handle_; }

 private:
  iconv_t handle_;
};

std::string base64(std::string_view bytes) {
  // Each started group of three bytes takes four characters: 4 bytes give 4 * (6 / 3) = 8.
  // EVP_EncodeBlock also writes a terminating zero, which falls on the string's own terminator.
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                  reinterpret_cast<const unsigned char*>(bytes.data()),
                  static_cast<int>(bytes.size()));
  return text;
}

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::optional<std::string> encodeText(std::string_view text, std::string_view charSet) {
  const Converter converter{std::string(charSet)};
  if (!converter.valid()) {
    return std::nullopt;
  }
  std::string input(text);
  // Room for four output bytes per input byte plus 16 spare; should a conversion need more, iconv
  // fails and the result is empty.
  std::string output(input.size() * 4 + 16, '\0');
  char* in = input.data();
  std::size_t inLeft = input.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  // The second call, without input, writes the closing shift sequence that stateful sets such as
  // ISO-2022-JP need.
  if (iconv(converter.get(), &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) ||
      iconv(converter.get(), nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  output.resize(output.size() - outLeft);
  return output;
}

std::optional<std::string> headerText(std::string_view text, std::string_view charSet) {
  // Plain ASCII returns before the character set is looked at, so an unknown set matters only for
  // other text.
  if (isAscii(text)) {
    return std::string(text);
  }
  const auto encoded = encodeText(text, charSet);
  if (!encoded) {
    return std::nullopt;
  }
  return "=?" + std::string(charSet) + "?B?" + base64(*encoded) + "?=";
}

std::string mailDate(std::time_t time) {
  static constexpr std::array<const char*, 7> kDays{"Sun", "Mon", "Tue", "Wed",
                                                    "Thu", "Fri", "Sat"};
  static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  constexpr int kTmYearBase = 1900;
  std::tm parts{};
  gmtime_r(&time, &parts);
  std::array<char, 64> text{};
  // Time 0 gives "Thu, 01 Jan 1970 00:00:00 +0000".
  std::snprintf(text.data(), text.size(), "%s, %02d %s %04d %02d:%02d:%02d +0000",
                kDays[static_cast<std::size_t>(parts.tm_wday)], parts.tm_mday,
                kMonths[static_cast<std::size_t>(parts.tm_mon)], parts.tm_year + kTmYearBase,
                parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text.data();
}

bool isHeaderSafe(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    // Without the cast, bytes of UTF-8 letters would be negative where char is signed and count as
    // control characters.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

}  // namespace flk::protocol
