#pragma once

#include "gen/Registry.h"

#include <string>

namespace flk::gen {

class XmlWriter;

// The bytes of the three XML files of an archive, in windows-1251.
std::string mainFileBytes(const Registry& registry);
// Versions 2.1 and 3.0 (isLegacyFormat).
std::string legacyMainFileBytes(const Registry& registry);
// Version 1.0 before May 2018 (isSluchFormat).
std::string sluchMainFileBytes(const Registry& registry);
std::string personalFileBytes(const Registry& registry);
std::string staffFileBytes(const Registry& registry);

// Opens SCHET and writes the account's identity: code, organisation, period, number, date, payer.
void writeAccountHead(XmlWriter& x, const Registry& r);

// Money as the registries write it: "1234.50".
std::string money(Kopecks value);

}  // namespace flk::gen
