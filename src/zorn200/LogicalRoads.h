#pragma once

namespace flk::nsi {
class ReferenceData;
}
namespace flk::base {
class RunContext;
}

namespace flk::zorn200 {

// Fills the session's reading roads checkPersonalFileLogically (the personal-data file after its
// person loop) and checkMainFileLogically (a main file of a current version, with the persons of
// its personal-data file and the staff table). The reference data must outlive the session; its
// book set is taken at the time of each check.
void installLogicalRoads(base::RunContext& session, nsi::ReferenceData& referenceData);

}  // namespace flk::zorn200
