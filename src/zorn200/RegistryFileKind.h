#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "logic/FlkTypes.h"

namespace flk::zorn200 {

// Numeric kind of a checked file, derived from its name.
enum RegistryFileKind : std::uint8_t {
  fkHFromMo = 0,
  fkHFromSmo = 2,
  fkTFromMo = 3,
  fkDispFromMo = 4,
  fkPersonal = 6,
  fkDispFromSmo = 7,
  fkTFromSmo = 8,
  fkOnco = 13,
  fkUnknown = 99,
};

// The kind of a file by its base name (letter case ignored); fkUnknown when no pattern matches.
RegistryFileKind fileKindOfName(std::string_view name);
// Insurer kinds: many rules run only for them.
bool isInsurerKind(int kind);
// The registry flags that a file name carries (letter case ignored).
logic::TReesterFlags flagsOfFileName(std::string_view name);
// Whether an account comment marks a per-capita or feldsher-post registry.
bool isPerCapitaComment(std::string_view comment);

}  // namespace flk::zorn200
