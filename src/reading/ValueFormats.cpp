/*
 * Tests and converts the texts of registry values without keeping state between calls, apart from
 * one fixed name pattern. The checkXxx functions only answer whether a text is acceptable;
 * digitsValue, registryDate and registryAmount return the value or nothing. digitsValue underlies
 * the date and newborn tests, which cut fixed positions and let it reject any piece that is not
 * purely digits.
 */
#include "reading/ValueFormats.h"

#include <charconv>
#include <string>

#include "platform/Regex.h"
#include "platform/TextEncoding.h"

namespace flk::reading {

std::optional<long long> digitsValue(std::string_view text) {
  if (text.empty()) {
    return std::nullopt;
  }
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // All the text must be consumed: 12a stops at the a and gives nothing. Overflow sets the error,
  // and the minus is refused separately because from_chars accepts it, even in -0.
  if (error != std::errc{} || end != text.data() + text.size() || text.front() == '-') {
    return std::nullopt;
  }
  return value;
}

bool checkTextFormat(std::string_view text, int maxlen, bool emptyAllowed) {
  if (text.empty()) {
    return emptyAllowed;
  }
  // Characters are counted, not bytes, because a Cyrillic letter takes two bytes in UTF-8.
  return platform::utf8Length(text) <= static_cast<std::size_t>(maxlen);
}

bool checkNumFormat(long long number, int maxlen, int maxValue) {
  if (std::to_string(number).size() > static_cast<std::size_t>(maxlen)) {
    return false;
  }
  return !(maxValue > 0 && number > maxValue);
}

bool checkDateFormat(std::string_view text, int currentYear) {
  // Ten characters in ten bytes means one byte each, so the fixed cuts below cannot split a
  // letter.
  if (platform::utf8Length(text) != 10 || text.size() != 10) {
    return false;
  }
  const auto year = digitsValue(text.substr(0, 4));
  const auto month = digitsValue(text.substr(5, 2));
  const auto day = digitsValue(text.substr(8, 2));
  // These are upper limits only, with no calendar behind them: 2018-02-31 passes here, and
  // registryDate is what turns it down.
  return year && month && day && *year <= currentYear && *month < 13 && *day < 32;
}

std::optional<platform::DateTime> registryDate(std::string_view text) {
  if (text.size() != 10) {
    return std::nullopt;
  }
  const auto year = digitsValue(text.substr(0, 4));
  const auto month = digitsValue(text.substr(5, 2));
  const auto day = digitsValue(text.substr(8, 2));
  if (!year || !month || !day) {
    return std::nullopt;
  }
  return platform::tryEncodeDate(static_cast<int>(*year), static_cast<int>(*month),
                                 static_cast<int>(*day));
}

bool checkFloatFormat(std::string_view text, int celLen, int drobLen) {
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) {
    return false;
  }
  const auto dot = text.find('.');
  if (dot == std::string_view::npos) {
    return text.size() <= static_cast<std::size_t>(celLen);
  }
  // Only the first point divides the text, and the part before it may be empty: .5 has 0 digits
  // before and 1 after.
  return dot <= static_cast<std::size_t>(celLen) &&
         text.size() - dot - 1 <= static_cast<std::size_t>(drobLen);
}

bool isAmountText(std::string_view text) {
  constexpr std::size_t kMostDecimals = 4;
  const std::string_view unsigned_ = text.starts_with('-') ? text.substr(1) : text;
  const auto separator = unsigned_.find_first_of(".,");
  // Without a separator the position is npos and the whole text is taken. For -12,5 the parts are
  // 12 and 5; a lone minus leaves both empty and fails the final size test.
  const std::string_view whole = unsigned_.substr(0, separator);
  const std::string_view decimals =
      separator == std::string_view::npos ? std::string_view() : unsigned_.substr(separator + 1);
  const auto digitsOnly = [](std::string_view part) {
    return part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return digitsOnly(whole) && digitsOnly(decimals) && decimals.size() <= kMostDecimals &&
         whole.size() + decimals.size() > 0;
}

std::optional<platform::Currency> registryAmount(std::string_view text) {
  return isAmountText(text) ? platform::readCurrency(text) : std::nullopt;
}

bool checkNovorFormat(std::string_view text, int currentYear) {
  if (text == "0") {
    return true;
  }
  if (text.size() < 7) {
    return false;
  }
  const auto sex = digitsValue(text.substr(0, 1));
  const auto day = digitsValue(text.substr(1, 2));
  const auto month = digitsValue(text.substr(3, 2));
  const auto year = digitsValue(text.substr(5, 2));
  // The year is compared by its last two digits: in 2018, 1050318 passes with year 18, while
  // 1050399 fails because 99 is above 18. Characters after the seventh are not looked at.
  return sex && day && month && year && *sex <= 2 && *day < 32 && *month <= 12 &&
         *year <= currentYear % 100;
}

bool checkNameFormat(std::string_view value, int maxLen, bool IsOtch, bool IsName) {
  // Built once, on the first call. Both forms of ё are listed separately because they lie outside
  // the А-я ranges.
  static const platform::Regex kNameLetters("^[А-Яа-я \\-\\ ёЁ]+$");
  const std::size_t length = platform::utf8Length(value);
  if (length > static_cast<std::size_t>(maxLen)) {
    return false;
  }
  if (length == 0) {
    return IsOtch;
  }
  // A single letter allowed by IsName still has to match the letter pattern below.
  if (length == 1 && !IsName) {
    return false;
  }
  return kNameLetters.search(value);
}

}  // namespace flk::reading
