#pragma once

#include "gen/Registry.h"

#include <string>

namespace flk::gen {

// The bytes of the three XML files of an archive, in windows-1251.
std::string mainFileBytes(const Registry& registry);
// Versions 2.1 and 3.0 (isLegacyFormat).
std::string legacyMainFileBytes(const Registry& registry);
std::string personalFileBytes(const Registry& registry);
std::string staffFileBytes(const Registry& registry);

// Money as the registries write it: "1234.50".
std::string money(Kopecks value);

}  // namespace flk::gen
