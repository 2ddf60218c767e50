#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace flk::platform {

// Days counted from 1899-12-30; the fraction is the time of day. 0 means "no date".
using DateTime = double;

struct DateParts {
  int year = 0;
  int month = 0;
  int day = 0;
};

bool isLeap(int year);
bool isValidDate(int year, int month, int day);
// The caller guarantees a valid date (see tryEncodeDate for outside input).
DateTime encodeDate(int year, int month, int day);
std::optional<DateTime> tryEncodeDate(int year, int month, int day);
DateParts decodeDate(DateTime value);
int daysInMonth(int year, int month);
DateTime startOfMonth(DateTime value);
DateTime endOfMonth(DateTime value);

DateTime now();
DateTime today();

// "yyyy-mm-dd", the form registries use.
std::optional<DateTime> parseIsoDate(std::string_view text);
// "dd.mm.yyyy", the Russian short form reference files use.
std::optional<DateTime> parseShortDate(std::string_view text);
// Either of the two forms above.
std::optional<DateTime> parseDate(std::string_view text);

std::string formatShortDate(DateTime value);  // "05.03.2025"
std::string formatIsoDate(DateTime value);    // "2025-03-05"
std::string monthYearText(DateTime value);    // "Март 2025"
std::string longDateText(DateTime value);     // "05 марта 2025"
std::string monthName(int month);             // "Март"

}  // namespace flk::platform
