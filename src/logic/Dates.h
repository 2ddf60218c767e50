#pragma once

#include "platform/DateTime.h"

namespace flk::logic {

// Day number (from 1899-12-30) of a civil date, usable in static tables of period switches.
constexpr platform::DateTime dateOf(int year, int month, int day) {
  const int y = year - (month <= 2 ? 1 : 0);
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153L * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  constexpr long kDaysTo1970From1899 = 25569;
  return static_cast<platform::DateTime>(era * 146097 + doe - 719468 + kDaysTo1970From1899);
}

static_assert(dateOf(2000, 1, 1) == 36526);

}  // namespace flk::logic
