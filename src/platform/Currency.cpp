#include "platform/Currency.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace flk::platform {

std::optional<Currency> parseCurrency(std::string_view text) {
  std::size_t pos = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) {
    pos = 1;
  }
  Currency whole = 0;
  std::size_t wholeDigits = 0;
  constexpr Currency kLimit = std::numeric_limits<Currency>::max() / 100 / kCurrencyScale;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++wholeDigits) {
    whole = whole * 10 + (text[pos] - '0');
    if (whole > kLimit) {
      return std::nullopt;
    }
  }
  Currency fraction = 0;
  std::size_t fractionDigits = 0;
  if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
    for (++pos; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
      if (++fractionDigits > 4) {
        return std::nullopt;
      }
      fraction = fraction * 10 + (text[pos] - '0');
    }
  }
  if (pos != text.size() || wholeDigits + fractionDigits == 0) {
    return std::nullopt;
  }
  for (std::size_t i = fractionDigits; i < 4; ++i) {
    fraction *= 10;
  }
  const Currency value = whole * kCurrencyScale + fraction;
  return negative ? -value : value;
}

std::string formatCurrency(Currency value) {
  const bool negative = value < 0;
  const auto magnitude = static_cast<unsigned long long>(negative ? -value : value);
  std::string text = std::to_string(magnitude / kCurrencyScale);
  auto fraction = magnitude % kCurrencyScale;
  if (fraction != 0) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04llu", fraction);
    std::string decimals(digits);
    while (!decimals.empty() && decimals.back() == '0') {
      decimals.pop_back();
    }
    text += "," + decimals;
  }
  return negative ? "-" + text : text;
}

std::string formatCurrency2(Currency value) {
  const bool negative = value < 0;
  const auto magnitude = static_cast<unsigned long long>(negative ? -value : value);
  const auto cents = (magnitude + 50) / 100;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%s%llu,%02llu", negative ? "-" : "", cents / 100,
                cents % 100);
  return buffer;
}

}  // namespace flk::platform
