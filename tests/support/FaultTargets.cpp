/*
 * Looks up by exact fault name which registry a planted fault has to go into. The table holds just
 * the exceptions, and a name missing from it gets the default target.
 */
#include "FaultTargets.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace flk::test {
namespace {

struct TargetRow {
  std::string_view fault;
  FaultTarget target;
};

// Leaves the record count out, so it stays at the default of ten.
constexpr FaultTarget kOncology{"C", 2025, 3};

// Faults that need another registry than the default one.
constexpr std::array kTargets = {
    TargetRow{"onco-no-consilium", kOncology},
    TargetRow{"onco-referral-method", kOncology},
    TargetRow{"onco-no-stage", kOncology},
    TargetRow{"onco-surgery-type", kOncology},
    TargetRow{"onco-diagnostic-result", kOncology},
    TargetRow{"onco-scheme-none", kOncology},
    TargetRow{"onco-no-regnum-dop", kOncology},
    TargetRow{"onco-injection-amount", kOncology},
    TargetRow{"onco-injection-reduction", kOncology},
    TargetRow{"onco-biomarker", kOncology},
    // Coronary stents are a few of the hospital stays: sixty records hold some.
    TargetRow{"no-med-dev", {"H", 2025, 3, 60}},
    TargetRow{"disp-naz-method", {"DP", 2025, 3}},
    TargetRow{"legacy-no-board-decision", {"T", 2018, 4}},
    TargetRow{"legacy-kind-of-care", {"T", 2018, 4}},
    TargetRow{"bad-coupon-number", {"T", 2024, 5}},
};

}  // namespace

FaultTarget faultTarget(std::string_view fault) {
  const auto* found = std::find_if(std::begin(kTargets), std::end(kTargets),
                                   [&](const TargetRow& row) { return row.fault == fault; });
  // An unknown name is no error: it yields H, 2025, 3 and ten records. The row of "no-med-dev"
  // differs from that in its sixty records alone.
  return found == std::end(kTargets) ? FaultTarget{} : found->target;
}

}  // namespace flk::test
