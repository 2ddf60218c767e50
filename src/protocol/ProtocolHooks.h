#pragma once

#include "protocol/ReportVariables.h"
#include "shell/CheckSession.h"

namespace flk::protocol {

// Fills the session's protocol hooks: the printed protocol (PDF) of a run without findings and the
// journal as an Excel workbook.
void installProtocolHooks(shell::CheckSession& session, PrintedProtocolSources sources);

}  // namespace flk::protocol
