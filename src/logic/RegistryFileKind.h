#pragma once

#include <cstdint>

namespace flk::logic {

// Kind of a checked registry file, derived from its name. The numbers are the ones the journal
// and the rule tables of the format use.
enum class RegistryFileKind : std::uint8_t {
  fkHFromMo = 0,
  fkHFromSmo = 2,
  fkTFromMo = 3,
  fkDispFromMo = 4,
  fkPersonal = 6,
  fkDispFromSmo = 7,
  fkTFromSmo = 8,
  fkOnco = 13,
  // No file name gives this kind; the patient rules leave the policy and insurer fields of such a
  // file alone.
  fkUnchecked = 16,
  fkUnknown = 99,
};

}  // namespace flk::logic
