#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace flk::platform {

// Money as a fixed-point amount: the value times 10000.
using Currency = std::int64_t;
inline constexpr Currency kCurrencyScale = 10000;

// Reads "123", "123.45" or "123,45" (an optional leading minus); none for anything else or for
// more than four decimals.
std::optional<Currency> parseCurrency(std::string_view text);
// Decimal text with the Russian separator and no trailing zeros: "1234,5", "0", "-12".
std::string formatCurrency(Currency value);
// Decimal text with the Russian separator and exactly two decimals: "1234,50".
std::string formatCurrency2(Currency value);

}  // namespace flk::platform
