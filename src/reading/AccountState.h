#pragma once

#include <string>

#include "platform/Currency.h"
#include "platform/DateTime.h"

namespace flk::reading {

// The account the format reading follows through a registry: its version and period, the dates
// and sums gathered from its cases and the patient being read. A run starts with a blank one.
struct AccountState {
  bool isVer3 = false;  // the file's header version is "3.0"
  platform::DateTime reestrPeriod = 0;
  platform::DateTime maxEndDate = 0;
  platform::DateTime maxDate = 0;
  platform::Currency totalSumma = 0;      // the account's own total
  platform::Currency checkTotalSumm = 0;  // the sum of its cases
  platform::Currency currentSumma = 0;    // the case being read
  std::string idPac;
  std::string polis;
  std::string sPolis;
};

}  // namespace flk::reading
