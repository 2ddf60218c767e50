/*
 * Translates a host's flag mask into the set of switched-off checks.
 */
#include "logic/FlkTypes.h"

namespace flk::logic {

TDisabledChecks disabledChecksFromFlags(std::int64_t flags) {
  const auto mask = static_cast<std::uint64_t>(flags);
  TDisabledChecks checks;
  // The bound is inclusive because the skipped bit 3 moves the last member, 53, to bit 54.
  for (unsigned bit = 0; bit <= kDisabledCheckCount; ++bit) {
    if (bit == 3 || ((mask >> bit) & 1U) == 0) {
      continue;
    }
    const unsigned member = bit < 3 ? bit : bit - 1;
    checks.include(static_cast<TDisabledCheck>(member));
  }
  return checks;
}

}  // namespace flk::logic
