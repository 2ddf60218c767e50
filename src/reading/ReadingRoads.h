#pragma once

#include <memory>

#include "base/RunHooks.h"
#include "nsi/ReferenceData.h"

namespace flk::reading {

class FormatReading;

// Fills the session's reading roads of the window's format reading: the person loops of the
// personal-data and staff files and the format road of main files of versions "2.1" and "3.0";
// also the licence reload before a main file when nothing else wired it. The reference data must
// outlive the session. Returns the reader, which the roads share.
std::shared_ptr<FormatReading> installReadingRoads(base::RunContext& session,
                                                   nsi::ReferenceData& references);

}  // namespace flk::reading
