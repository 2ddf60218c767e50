#pragma once

#include <memory>

#include "base/CheckHost.h"
#include "nsi/ReferenceData.h"
#include "shell/CheckSession.h"

namespace flk::reading {
class FormatReading;
}

namespace flk::app {

// What the program keeps for the lifetime of its sessions.
struct Engine {
  nsi::ReferenceData referenceData;
  std::shared_ptr<reading::FormatReading> formatReading;
};

// Connects the engine's subsystems to a session: update check, reference data, readers,
// logical control, protocols. The engine must outlive the session.
void wireSession(shell::CheckSession& session, base::CheckHost& host, Engine& engine);

}  // namespace flk::app
