/*
 * Reads numbers and dates from registry texts and does small calculations for the rules. Failure
 * takes two forms: ToFloat, RegexGroup and fourDecimals fall back to zero or an empty text, while
 * StrToDate and StrToInt throw. The only state kept between calls is the cache of compiled
 * patterns, one per thread, so it needs no lock.
 */
#include "logic/FlkHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "platform/Regex.h"
#include "platform/TextEncoding.h"

namespace flk::logic {
namespace {

bool endsWith(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

const platform::Regex* cachedRegex(std::string_view pattern) {
  thread_local std::unordered_map<std::string, std::unique_ptr<platform::Regex>> cache;
  const std::string key(pattern);
  auto found = cache.find(key);
  if (found == cache.end()) {
    std::unique_ptr<platform::Regex> compiled;
    try {
      compiled = std::make_unique<platform::Regex>(pattern);
    } catch (const std::exception&) {
      // The failure is cached as null, so a faulty pattern is not compiled again at each call.
      compiled = nullptr;
    }
    found = cache.emplace(key, std::move(compiled)).first;
  }
  return found->second.get();
}

}  // namespace

double ToFloat(std::string_view text) {
  std::string number(platform::trimmed(text));
  const auto comma = number.find(',');
  if (comma != std::string::npos) {
    number[comma] = '.';
  }
  // Keeps out words and forms strtod would accept, such as "inf", "nan" or "0x1F". Only the first
  // comma was replaced, so "1,234,5" fails here and gives 0.
  const bool plain = !number.empty() && std::all_of(number.begin(), number.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
  });
  if (!plain) {
    return 0.0;
  }
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  // The whole text has to be consumed: "1-2" gives 0, not 1.
  return (end == number.c_str() || *end != '\0') ? 0.0 : value;
}

std::string RegexGroup(std::string_view text, std::string_view pattern, std::string_view group) {
  const platform::Regex* regex = cachedRegex(pattern);
  if (regex == nullptr) {
    return {};
  }
  return regex->group(text, group).value_or(std::string());
}

int AgeInYears(platform::DateTime from, platform::DateTime to) {
  constexpr std::int64_t kMsPerDay = 86400000;
  constexpr std::int64_t kMsPerYear = 31557600000;
  const std::int64_t a = std::llround(from * kMsPerDay);
  const std::int64_t b = std::llround(to * kMsPerDay);
  // The division drops the fraction: 6574 days give 17 and 6575 give 18, since 18 years are 6574.5
  // days.
  return static_cast<int>(std::llabs(a - b) / kMsPerYear);
}

bool CheckOtSex(std::string_view OT, int W) {
  const std::string lower = platform::toLowerText(OT);
  const bool male = endsWith(lower, "ич") || endsWith(lower, "оглы");
  const bool female = endsWith(lower, "на") || endsWith(lower, "кызы") || endsWith(lower, "кизи") ||
                      endsWith(lower, "гызы");
  const int form = female ? 2 : (male ? 1 : 0);
  // With a known ending, a sex code other than 1 or 2 never agrees.
  return form == 0 || form == W;
}

bool IsDentalProfile(int profil) {
  static constexpr int kDental[] = {63, 85, 86, 87, 88, 89, 90, 140, 171};
  return std::find(std::begin(kDental), std::end(kDental), profil) != std::end(kDental);
}

platform::Currency fourDecimals(double value) {
  const double scaled = value * static_cast<double>(platform::kCurrencyScale);
  // Tested before rounding, because llround has no defined result for a value that is not finite
  // or does not fit.
  if (!std::isfinite(scaled) || std::fabs(scaled) >= static_cast<double>(platform::kMoneyLimit)) {
    return 0;
  }
  return std::llround(scaled);
}

}  // namespace flk::logic

namespace flk::logic {

platform::DateTime StrToDate(std::string_view text) {
  const auto date = platform::parseIsoDate(text);
  if (!date) {
    throw std::invalid_argument("'" + std::string(text) + "' is not a valid date");
  }
  return *date;
}

int StrToInt(std::string_view text) {
  const std::string value(text);
  char* end = nullptr;
  const long number = std::strtol(value.c_str(), &end, 10);
  // Text left after the digits is refused, as in "12a", but strtol skips leading blanks, so " 12"
  // gives 12.
  if (value.empty() || end == value.c_str() || *end != '\0' || number > 2147483647L ||
      number < -2147483647L - 1) {
    throw std::invalid_argument("'" + value + "' is not a valid integer value");
  }
  return static_cast<int>(number);
}

}  // namespace flk::logic
