#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace flk::platform {

// Money as a fixed-point amount: the value times 10000.
using Currency = std::int64_t;
inline constexpr Currency kCurrencyScale = 10000;
// The first magnitude that is no longer money: 1e14 roubles. Below it any hundred amounts still
// add up within the fixed-point type.
inline constexpr Currency kMoneyLimit = 100'000'000'000'000 * kCurrencyScale;

// The amount of a decimal text: blanks around it, "," or "." as the separator, an optional sign
// and exponent ("1.5e3"), rounded half away from zero to four decimals. None for a text that is
// no number, and for a number that is no money (at or beyond the limit).
std::optional<Currency> readCurrency(std::string_view text);
// The amount of a text, 0 for one that is no amount.
Currency currencyOr0(std::string_view text);
// A sum that stops at the ends of the fixed-point type instead of wrapping.
Currency addCurrency(Currency total, Currency amount);
// A currency value rounded to the cent, half to even; money comparisons use it.
Currency roundToCent(Currency value);
// Whether two amounts are equal to the cent.
bool sameMoney(Currency a, Currency b);
// Decimal text with the Russian separator and no trailing zeros: "1234,5", "0", "-12".
std::string formatCurrency(Currency value);
// Decimal text with the Russian separator and exactly two decimals: "1234,50".
std::string formatCurrency2(Currency value);

}  // namespace flk::platform
