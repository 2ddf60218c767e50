#pragma once

#include "base/RunHooks.h"
#include "protocol/ReportVariables.h"

namespace flk::protocol {

// Fills the session's protocol hooks: the printed protocol (PDF) of a run without findings, the
// journal as an Excel workbook and the FLK_P protocol archive.
void installProtocolHooks(base::RunContext& session, PrintedProtocolSources sources);

}  // namespace flk::protocol
