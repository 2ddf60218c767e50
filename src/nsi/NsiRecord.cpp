/*
 * Records validity periods of an entry, one per start date, and tests dates against them.
 */
#include "nsi/NsiRecord.h"

namespace flk::nsi {

void AddPeriod(TNsiRecord& entry, std::optional<platform::DateTime> DateEnd,
               std::optional<platform::DateTime> DateStart) {
  const platform::DateTime start = DateStart.value_or(DefaultDateStart);
  const platform::DateTime end = DateEnd.value_or(DefaultDateEnd);
  if (const auto found = entry.PeriodDates.find(start); found != entry.PeriodDates.end()) {
    // A repeated start takes the newer end, even if it is earlier.
    found->second.DateEnd = end;
    return;
  }
  entry.PeriodDates.emplace(start, TPeriod{end, start});
}

bool IsDateInPeriods(const TNsiRecord& entry, platform::DateTime date) {
  // Periods may overlap or leave gaps, so each is tried until one fits; an entry without periods
  // matches no date.
  for (const auto& [start, period] : entry.PeriodDates) {
    if (period.DateStart <= date && date <= period.DateEnd) {
      return true;
    }
  }
  return false;
}

}  // namespace flk::nsi
