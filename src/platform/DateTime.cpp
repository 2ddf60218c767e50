/*
 * Converts between calendar dates, day numbers and text. daysFromCivil and civilFromDays are
 * inverses that count from 1970-01-01, and kEpochOffset shifts that count to the DateTime epoch
 * for encodeDate and decodeDate. Text goes through parseDatePattern and then tryEncodeDate, which
 * rejects impossible dates before encoding. The formatters that take a DateTime start from
 * decodeDate, so the time of day is not printed.
 */
#include "platform/DateTime.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace flk::platform {
namespace {

// The civil calendar in eras of 400 years, each starting on the 1st of March so that the leap day
// ends a year; the months March to July and August to December come in runs of 153 days per five
// months.
constexpr long kYearsPerEra = 400;
constexpr long kDaysPerEra = 146097;
constexpr long kDaysPerYear = 365;
// Four years without their leap day, which closes the fourth year; civilFromDays corrects for it.
constexpr long kDaysPerFourYears = 1460;
constexpr long kDaysPerCentury = 36524;
constexpr long kDaysPerFiveMonths = 153;
constexpr long kMonthsPerRun = 5;
constexpr int kMarchFirstMonthShift = 9;
// Days from 0000-03-01 to 1970-01-01.
constexpr long kEraStartToUnixEpoch = 719468;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long daysFromCivil(int y, int m, int d) {
  // January and February count as the last months of the year before.
  y -= m <= 2 ? 1 : 0;
  // Division truncates towards zero, so negative years are first lowered by 399 to round the era
  // down: year -1 falls in era -1.
  const long era = (y >= 0 ? y : y - (kYearsPerEra - 1)) / kYearsPerEra;
  const long yoe = y - era * kYearsPerEra;
  // Day of the year with 1 March as 0. The division spreads 153 days over months of 31, 30, 31, 30
  // and 31 days: 1 April gives (153 + 2) / 5 = 31.
  const long doy =
      (kDaysPerFiveMonths * (m + (m > 2 ? -3 : kMarchFirstMonthShift)) + 2) / kMonthsPerRun + d - 1;
  const long doe = yoe * kDaysPerYear + yoe / 4 - yoe / 100 + doy;
  return era * kDaysPerEra + doe - kEraStartToUnixEpoch;
}

// Undoes daysFromCivil. Day 0 becomes 719468, which is day 135080 of era 4, then year 369 of the
// era and day 306 of that year; mp 10 is January, so the year goes up by one to 1970.
DateParts civilFromDays(long z) {
  z += kEraStartToUnixEpoch;
  const long era = (z >= 0 ? z : z - (kDaysPerEra - 1)) / kDaysPerEra;
  const long doe = z - era * kDaysPerEra;
  // The leap days are taken out before dividing by 365, so that the last day of a leap year does
  // not spill into the next year.
  const long yoe =
      (doe - doe / kDaysPerFourYears + doe / kDaysPerCentury - doe / (kDaysPerEra - 1)) /
      kDaysPerYear;
  const long doy = doe - (kDaysPerYear * yoe + yoe / 4 - yoe / 100);
  const long mp = (kMonthsPerRun * doy + 2) / kDaysPerFiveMonths;
  const int d = static_cast<int>(doy - (kDaysPerFiveMonths * mp + 2) / kMonthsPerRun + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - kMarchFirstMonthShift);
  const int y = static_cast<int>(yoe + era * kYearsPerEra + (m <= 2 ? 1 : 0));
  return {y, m, d};
}

// This is -25569, so 1970-01-01 has the DateTime 25569.
const long kEpochOffset = daysFromCivil(1899, 12, 30);

constexpr std::array<const char*, 12> kNominative = {"Январь",   "Февраль", "Март",   "Апрель",
                                                     "Май",      "Июнь",    "Июль",   "Август",
                                                     "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
constexpr std::array<const char*, 12> kGenitive = {"января",   "февраля", "марта",  "апреля",
                                                   "мая",      "июня",    "июля",   "августа",
                                                   "сентября", "октября", "ноября", "декабря"};

// A date written as the pattern lays it out: 'Y', 'M' and 'D' stand for a digit of the year, the
// month and the day, any other character for itself.
std::optional<DateTime> parseDatePattern(std::string_view text, std::string_view pattern) {
  if (text.size() != pattern.size()) {
    return std::nullopt;
  }
  int year = 0;
  int month = 0;
  int day = 0;
  // Each place must hold a digit or the exact separator, so signs, blanks and missing leading
  // zeros are refused: "5.3.2025" already fails on its length.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char place = pattern[i];
    if (place != 'Y' && place != 'M' && place != 'D') {
      if (text[i] != place) {
        return std::nullopt;
      }
      continue;
    }
    if (text[i] < '0' || text[i] > '9') {
      return std::nullopt;
    }
    int& value = place == 'Y' ? year : place == 'M' ? month : day;
    value = value * 10 + (text[i] - '0');
  }
  return tryEncodeDate(year, month, day);
}

constexpr int kLeapFebruaryDays = 29;
constexpr int kLastYear = 9999;
constexpr int kTmYearBase = 1900;
constexpr double kSecondsPerMinute = 60.0;
constexpr double kSecondsPerHour = 3600.0;
constexpr double kSecondsPerDay = 86400.0;

}  // namespace

bool isLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % kYearsPerEra == 0;
}

// The month must be 1 to 12, as it indexes the table unchecked.
int daysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year) ? kLeapFebruaryDays : kDays[month - 1];
}

bool isValidDate(int year, int month, int day) {
  // The month is tested before daysInMonth uses it as an index.
  return year >= 1 && year <= kLastYear && month >= 1 && month <= 12 && day >= 1 &&
         day <= daysInMonth(year, month);
}

DateTime encodeDate(int year, int month, int day) {
  return static_cast<DateTime>(daysFromCivil(year, month, day) - kEpochOffset);
}

std::optional<DateTime> tryEncodeDate(int year, int month, int day) {
  if (!isValidDate(year, month, day)) {
    return std::nullopt;
  }
  return encodeDate(year, month, day);
}

DateParts decodeDate(DateTime value) {
  // Rounding down, where a plain cast would truncate, keeps times before the epoch on their own
  // day: -0.25 falls on 1899-12-29.
  return civilFromDays(static_cast<long>(std::floor(value)) + kEpochOffset);
}

DateTime startOfMonth(DateTime value) {
  const auto parts = decodeDate(value);
  return encodeDate(parts.year, parts.month, 1);
}

DateTime endOfMonth(DateTime value) {
  const auto parts = decodeDate(value);
  return encodeDate(parts.year, parts.month, daysInMonth(parts.year, parts.month));
}

DateTime now() {
  const auto clock = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(clock);
  std::tm local{};
  localtime_r(&seconds, &local);
  // Local wall-clock time to the second: 06:00 gives 0.25.
  const double dayFraction =
      (local.tm_hour * kSecondsPerHour + local.tm_min * kSecondsPerMinute + local.tm_sec) /
      kSecondsPerDay;
  return encodeDate(local.tm_year + kTmYearBase, local.tm_mon + 1, local.tm_mday) + dayFraction;
}

DateTime today() {
  return std::floor(now());
}

std::optional<DateTime> parseIsoDate(std::string_view text) {
  return parseDatePattern(text, "YYYY-MM-DD");
}

std::optional<DateTime> parseShortDate(std::string_view text) {
  return parseDatePattern(text, "DD.MM.YYYY");
}

std::optional<DateTime> parseDate(std::string_view text) {
  // Dashes and dots sit at different places, so a text fits at most one of the two forms.
  if (auto iso = parseIsoDate(text)) {
    return iso;
  }
  return parseShortDate(text);
}

std::string formatShortDate(DateTime value) {
  // A value of 0 gets no special treatment and prints as "30.12.1899".
  const auto p = decodeDate(value);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", p.day, p.month, p.year);
  return buffer;
}

std::string formatIsoDate(DateTime value) {
  const auto p = decodeDate(value);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", p.year, p.month, p.day);
  return buffer;
}

std::string monthName(int month) {
  // A month outside 1 to 12 makes at() throw std::out_of_range.
  return kNominative.at(month - 1);
}

std::string monthYearText(DateTime value) {
  const auto p = decodeDate(value);
  return monthName(p.month) + " " + std::to_string(p.year);
}

std::string longDateText(DateTime value) {
  const auto p = decodeDate(value);
  char day[4];
  std::snprintf(day, sizeof day, "%02d", p.day);
  // Russian puts the month after a day number in the genitive, hence the second table of names.
  return std::string(day) + " " + kGenitive.at(p.month - 1) + " " + std::to_string(p.year);
}

}  // namespace flk::platform
