#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "logic/FlkTypes.h"
#include "logic/RegistryFileKind.h"

namespace flk::zorn200 {

using logic::RegistryFileKind;
using enum logic::RegistryFileKind;

// The kind of a file by its base name (letter case ignored); fkUnknown when no pattern matches.
RegistryFileKind fileKindOfName(std::string_view name);
// Insurer kinds: many rules run only for them.
bool isInsurerKind(RegistryFileKind kind);
// The registry flags that a file name carries (letter case ignored).
logic::TReesterFlags flagsOfFileName(std::string_view name);
// Whether an account comment marks a per-capita or feldsher-post registry.
bool isPerCapitaComment(std::string_view comment);

}  // namespace flk::zorn200
