#pragma once

#include <string>

#include "base/JournalPosition.h"
#include "base/ReesterFlags.h"
#include "base/WorkTable.h"

namespace flk::base {

// What the subsystems of one run share: the archive, the account's organisation, the kinds of
// the file being read, the working tables and the journal position. The run resets it at its
// start; the readers fill it.
struct RunState {
  std::string archiveName;  // archive name without its extension
  bool fromSmo = false;     // the registry comes from an insurer
  std::string codeMo;       // the account's medical organisation
  int numSluch = 0;         // cases counted by the reading
  std::string email;        // EMAIL of the account's header
  std::string protFlk;      // path of the protocol file written last
  TReesterFlags reesterFlags;
  WorkTable tblL = makePersonsTable();
  WorkTable tblV = makeStaffTable();
  JournalPosition position;
};

}  // namespace flk::base
