#pragma once

#include <map>
#include <optional>
#include <string>

#include "nsi/Period.h"

namespace flk::nsi {

// One entry of a book: its validity periods keyed by their start, and the few per-book extras.
struct TNsiRecord {
  std::map<platform::DateTime, TPeriod> PeriodDates;
  std::string MaskNum;  // book F011 only
  std::string MaskSer;  // book F011 only
  bool IS_IGNORE_FLK_DATES = false;
  bool IS_IN_OMS = false;  // book V002 only
  bool IS_NOT_SUBRUBR = false;
  int TypeUsl = 0;  // book V001 only
};

// Entries are owned by their book; lookups hand out this borrowed pointer (null when absent).
using PNsiRecord = const TNsiRecord*;

// Adds a period, or replaces the end of the period with the same start. A missing start or end
// becomes the default bound.
void AddPeriod(TNsiRecord& entry, std::optional<platform::DateTime> DateEnd,
               std::optional<platform::DateTime> DateStart);

// True when the date lies in at least one period (bounds inclusive).
bool IsDateInPeriods(const TNsiRecord& entry, platform::DateTime date);

}  // namespace flk::nsi
