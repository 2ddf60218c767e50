#include "Wiring.h"

#include "Version.h"
#include "tools/UpdateCheck.h"

namespace flk::app {

void wireSession(shell::CheckSession& session, shell::CheckHost& host) {
  const auto folder = session.programFolder();
  session.startup.isNeedUpdate = [folder, &host] {
    return tools::isNeedUpdate(folder, kProgramVersion, host);
  };
  session.startup.AutoUpdate = [folder] { tools::AutoUpdate(folder); };
}

}  // namespace flk::app
