#include "platform/DateTime.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace flk::platform {
namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long daysFromCivil(int y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

DateParts civilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  return {y, m, d};
}

const long kEpochOffset = daysFromCivil(1899, 12, 30);

constexpr std::array<const char*, 12> kNominative = {"Январь",   "Февраль", "Март",   "Апрель",
                                                     "Май",      "Июнь",    "Июль",   "Август",
                                                     "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
constexpr std::array<const char*, 12> kGenitive = {"января",   "февраля", "марта",  "апреля",
                                                   "мая",      "июня",    "июля",   "августа",
                                                   "сентября", "октября", "ноября", "декабря"};

bool readDigits(std::string_view text, std::size_t from, std::size_t count, int& value) {
  value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return false;
    }
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

bool isLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

bool isValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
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
  const double dayFraction =
      (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec) / 86400.0;
  return encodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) + dayFraction;
}

DateTime today() {
  return std::floor(now());
}

std::optional<DateTime> parseIsoDate(std::string_view text) {
  int y = 0;
  int m = 0;
  int d = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !readDigits(text, 0, 4, y) ||
      !readDigits(text, 5, 2, m) || !readDigits(text, 8, 2, d)) {
    return std::nullopt;
  }
  return tryEncodeDate(y, m, d);
}

std::optional<DateTime> parseShortDate(std::string_view text) {
  int y = 0;
  int m = 0;
  int d = 0;
  if (text.size() != 10 || text[2] != '.' || text[5] != '.' || !readDigits(text, 0, 2, d) ||
      !readDigits(text, 3, 2, m) || !readDigits(text, 6, 4, y)) {
    return std::nullopt;
  }
  return tryEncodeDate(y, m, d);
}

std::optional<DateTime> parseDate(std::string_view text) {
  if (auto iso = parseIsoDate(text)) {
    return iso;
  }
  return parseShortDate(text);
}

std::string formatShortDate(DateTime value) {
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
  return std::string(day) + " " + kGenitive.at(p.month - 1) + " " + std::to_string(p.year);
}

}  // namespace flk::platform
