/*
 * Reads, adds, rounds and prints fixed-point money in integer arithmetic, so a decimal text does
 * not pass through a binary floating type. Reading has two steps: decimalOf splits a text into
 * sign, digits and point position, and scaled turns these into units of 1/10000 or refuses them at
 * the limit. A text that is no number and a number that is too large both come back as an empty
 * optional.
 */
#include "platform/Currency.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/TextEncoding.h"

namespace flk::platform {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// A decimal number as its significant digits and the number of them before the point (which may
// be negative or beyond the digits for a number written with an exponent).
struct Decimal {
  bool negative = false;
  std::string digits;
  long long point = 0;
};

// An exponent's digits beyond this no longer change whether the number is money.
constexpr long long kExponentCap = 1'000'000'000;

// Reads what follows the "e"; an empty text, a lone sign or a stray character gives none. Capping
// at each digit keeps the value from overflowing however long the exponent is.
std::optional<long long> exponentOf(std::string_view text) {
  std::size_t pos = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    pos = 1;
  }
  if (pos == text.size()) {
    return std::nullopt;
  }
  long long exponent = 0;
  for (; pos < text.size(); ++pos) {
    if (!isDigit(text[pos])) {
      return std::nullopt;
    }
    exponent = std::min(exponent * 10 + (text[pos] - '0'), kExponentCap);
  }
  return negative ? -exponent : exponent;
}

std::optional<Decimal> decimalOf(std::string_view text) {
  Decimal number;
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    number.negative = text[pos] == '-';
    ++pos;
  }
  bool separator = false;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (isDigit(c)) {
      number.digits += c;
      number.point += separator ? 0 : 1;
    } else if ((c == '.' || c == ',') && !separator) {
      separator = true;
    } else {
      break;
    }
  }
  if (number.digits.empty()) {
    return std::nullopt;
  }
  if (pos < text.size()) {
    if (text[pos] != 'e' && text[pos] != 'E') {
      return std::nullopt;
    }
    const auto exponent = exponentOf(text.substr(pos + 1));
    if (!exponent) {
      return std::nullopt;
    }
    number.point += *exponent;
  }
  // Leading zeros go and the point moves with them, so that the first digit left is significant:
  // "0.05" changes from digits 005 with point 1 to digit 5 with point -1. Zero ends up with no
  // digits.
  const auto first = number.digits.find_first_not_of('0');
  const std::size_t zeros = first == std::string::npos ? number.digits.size() : first;
  number.digits.erase(0, zeros);
  number.point -= static_cast<long long>(zeros);
  return number;
}

// The number times 10000, rounded half away from zero; none at or beyond the money limit.
std::optional<Currency> scaled(const Decimal& number) {
  constexpr long long kScaleDigits = 4;
  constexpr long long kLimitDigits = 19;
  // How many digits the scaled whole number has: 5 with point -1 gives 3, and padding with zeros
  // makes it 500, which is 0.05. A negative count means less than a tenth of a unit, which rounds
  // to 0.
  const long long whole = number.point + kScaleDigits;
  if (number.digits.empty() || whole < 0) {
    return Currency{0};
  }
  // Up to 19 decimal digits fit in the unsigned 64-bit value, so the loop below cannot overflow; a
  // longer number is past the limit anyway.
  if (whole > kLimitDigits) {
    return std::nullopt;
  }
  unsigned long long value = 0;
  for (long long i = 0; i < whole; ++i) {
    const auto index = static_cast<std::size_t>(i);
    value = value * 10 + (index < number.digits.size() ? number.digits[index] - '0' : 0);
  }
  const auto next = static_cast<std::size_t>(whole);
  // The first dropped digit settles the rounding: 0.00005 has no whole digits and becomes 1 unit.
  if (next < number.digits.size() && number.digits[next] >= '5') {
    ++value;
  }
  if (value >= static_cast<unsigned long long>(kMoneyLimit)) {
    return std::nullopt;
  }
  const auto amount = static_cast<Currency>(value);
  return number.negative ? -amount : amount;
}

}  // namespace

std::optional<Currency> readCurrency(std::string_view text) {
  const auto number = decimalOf(trimmed(text));
  return number ? scaled(*number) : std::nullopt;
}

Currency currencyOr0(std::string_view text) {
  return readCurrency(text).value_or(0);
}

Currency addCurrency(Currency total, Currency amount) {
  Currency sum = 0;
  if (__builtin_add_overflow(total, amount, &sum)) {
    // Overflow needs both operands to have the same sign, so the sign of amount tells which end
    // was passed.
    return amount < 0 ? std::numeric_limits<Currency>::min() : std::numeric_limits<Currency>::max();
  }
  return sum;
}

Currency roundToCent(Currency value) {
  constexpr Currency kCent = 100;
  Currency quotient = value / kCent;
  const Currency remainder = value % kCent;
  const Currency twice = 2 * (remainder < 0 ? -remainder : remainder);
  const Currency away = value < 0 ? -1 : 1;
  // More than half a cent moves away from zero; an exact half does so only from an odd quotient:
  // 12350 becomes 12400, but 12250 becomes 12200.
  if (twice > kCent || (twice == kCent && quotient % 2 != 0)) {
    quotient += away;
  }
  constexpr Currency kMostCents = std::numeric_limits<Currency>::max() / kCent;
  if (quotient > kMostCents || quotient < -kMostCents) {
    return value;
  }
  return quotient * kCent;
}

bool sameMoney(Currency a, Currency b) {
  return roundToCent(a) == roundToCent(b);
}

std::string formatCurrency(Currency value) {
  const bool negative = value < 0;
  const auto magnitude = static_cast<unsigned long long>(negative ? -value : value);
  std::string text = std::to_string(magnitude / kCurrencyScale);
  auto fraction = magnitude % kCurrencyScale;
  if (fraction != 0) {
    char digits[8];
    // Padding to four places keeps the zeros after the separator: 500 is written as 0500 and, once
    // trimmed, gives "0,05".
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
  // Adding 50 to the magnitude rounds half away from zero: 12250 gives 123 cents, printed as
  // "1,23".
  const auto cents = (magnitude + 50) / 100;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%s%llu,%02llu", negative ? "-" : "", cents / 100,
                cents % 100);
  return buffer;
}

}  // namespace flk::platform
