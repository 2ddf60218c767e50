#pragma once

#include "platform/Currency.h"

namespace flk::zorn200 {

// The sums of the case being walked, compared with each other when the case ends.
struct CaseSums {
  platform::Currency billed = 0;         // SUMV of an ordinary case
  platform::Currency paid = 0;           // SUMP
  platform::Currency sanctioned = 0;     // SANK_IT of an ordinary case
  platform::Currency services = 0;       // the services' SUMV_USL added up
  platform::Currency sanctionItems = 0;  // the sanctions' S_SUM added up
};

}  // namespace flk::zorn200
