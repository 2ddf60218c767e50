#pragma once

#include "shell/CheckHost.h"
#include "shell/CheckSession.h"

namespace flk::app {

// Connects the engine's subsystems to a session: update check, reference data, readers,
// logical control, protocols.
void wireSession(shell::CheckSession& session, shell::CheckHost& host);

}  // namespace flk::app
