#pragma once

#include "platform/DateTime.h"

namespace flk::nsi {

// Bounds of every validity period: 2000-01-01 and 2200-01-01 as day numbers.
inline constexpr platform::DateTime DefaultDateStart = 36526;
inline constexpr platform::DateTime DefaultDateEnd = 109575;

// One validity period of a book entry; both bounds are inclusive.
struct TPeriod {
  platform::DateTime DateEnd = DefaultDateEnd;
  platform::DateTime DateStart = DefaultDateStart;
};

}  // namespace flk::nsi
