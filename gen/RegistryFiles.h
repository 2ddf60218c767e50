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

// Opens ZL_LIST and writes its ZGLV: version, date, file name and, where the format has it, the
// number of records.
void writeFileHead(XmlWriter& x, const Registry& r, bool withRecordCount);

// Opens SCHET and writes the account's identity: code, organisation, period, number, date, payer.
void writeAccountHead(XmlWriter& x, const Registry& r);

// Money as the registries write it: "1234.50".
std::string money(Kopecks value);

}  // namespace flk::gen
