#pragma once

#include "nsi/ReferenceData.h"

namespace flk::base {
class RunContext;
}

namespace flk::nsi {

// Fills the session's start-up hook loadReferenceData (message boxes go to the host; the window
// mode's progress goes to the host's progress; once the fund's check lists are loaded it fills the
// protocol hook describeCheck) and the reading road reloadLicences, all working on the given
// reference data, which must outlive the session.
void wireReferenceData(base::RunContext& session, ReferenceData& data);

}  // namespace flk::nsi
