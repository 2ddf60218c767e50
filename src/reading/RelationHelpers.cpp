/*
 * Looks up values in text and integer lists, and renders integers and digests as text. The
 * functions do not call one another and keep no state; the one thing stored here is a constant
 * list of post codes. Text results are newly built strings, so they stay valid after the viewed
 * arguments are gone.
 */
#include "reading/RelationHelpers.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

#include "platform/TextEncoding.h"
#include "reading/ReadingText.h"

namespace flk::reading {
namespace {

constexpr std::array<long long, 11> kDentalPostCodes = {3102, 3103, 3104, 3105, 3106, 3107,
                                                        3108, 4013, 4015, 4016, 4054};

}  // namespace

// Only the first occurrence of the name is tried. For the text id="42" and the name ID, the match
// starts at 0, "=" stands at 2 and the quote at 3, so the value is cut from 4 up to the quote at
// 6, giving 42.
std::string GetStringValue(std::string_view AString, std::string_view ValueName) {
  const std::string text = platform::toUpperText(AString);
  const std::string name = platform::toUpperText(ValueName);
  const auto at = text.find(name);
  if (name.empty() || at == std::string::npos) {
    return {};
  }
  // Upper-casing keeps byte lengths of Latin and Cyrillic letters, so positions carry over.
  std::size_t position = at + name.size();
  if (position >= AString.size() || AString[position] != '=') {
    return {};
  }
  ++position;
  if (position < AString.size() && AString[position] == '"') {
    ++position;
  }
  const auto end = AString.find('"', position);
  return std::string(
      AString.substr(position, end == std::string_view::npos ? end : end - position));
}

bool isStomat(std::string_view postCode) {
  // A post code that does not read as an integer counts as not dental.
  const auto code = integerText(postCode);
  return code && std::find(kDentalPostCodes.begin(), kDentalPostCodes.end(), *code) !=
                     kDentalPostCodes.end();
}

bool AnyCommon(std::span<const long long> first, std::span<const long long> second) {
  return std::any_of(first.begin(), first.end(), [&](long long value) {
    return std::find(second.begin(), second.end(), value) != second.end();
  });
}

std::string joinIntegers(std::span<const long long> values, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) {
      text += separator;
    }
    text += std::to_string(values[i]);
  }
  return text;
}

std::string identificationDigest(std::string_view text) {
  const std::string bytes = platform::utf8ToCp1251(text);
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string hex;
  // The high half of a byte comes first and a zero half is still written: byte 0x0A gives 0A, so
  // the 16 bytes of MD5 become 32 characters.
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
  }
  return hex;
}

}  // namespace flk::reading
