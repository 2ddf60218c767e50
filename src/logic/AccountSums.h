#pragma once

#include "platform/Currency.h"

namespace flk::logic {

// The five sums of an account: billed, paid, and the sanctions of the three kinds of control
// (MEK, MEE, EKMP).
struct AccountAmounts {
  platform::Currency summav = 0;
  platform::Currency summap = 0;
  platform::Currency sankMek = 0;
  platform::Currency sankMee = 0;
  platform::Currency sankEkmp = 0;
};

// An account's sums as its SCHET states them and as its completed cases add up; both logical
// checkers compare the one with the other.
struct AccountSums {
  AccountAmounts stated;
  AccountAmounts cases;
};

}  // namespace flk::logic
