/*
 * Fills a session's hooks with the parts of the engine. The hooks run later and refer to the
 * engine's reference data instead of copying it, so they see what is loaded after wiring.
 */
#include "Wiring.h"

#include "Version.h"
#include "nsi/WireReferenceData.h"
#include "protocol/ProtocolHooks.h"
#include "reading/ReadingRoads.h"
#include "tools/UpdateCheck.h"
#include "zorn200/LogicalRoads.h"

namespace flk::app {
namespace {

// NAM_MOP of the organisation whose MCOD is the code; empty when the register lacks it.
std::string organisationName(const nsi::ReferenceData& data, const std::string& code) {
  // A missing table gives the same empty name as an unknown code, so the caller cannot tell them
  // apart.
  const nsi::MemTable* organisations = data.NSInm("tblF003");
  if (organisations == nullptr) {
    return {};
  }
  const auto row = organisations->find("MCOD", code);
  return row ? row->text("NAM_MOP") : std::string();
}

}  // namespace

void wireSession(shell::CheckSession& session, base::CheckHost& host, Engine& engine) {
  const platform::ProgramPlaces& places = session.places();
  // Capturing places by value copies the object, though the name is a reference; host is held by
  // reference and must outlive the hook.
  session.startup.isNeedUpdate = [places, &host] {
    return tools::isNeedUpdate(places.programFolder, places.answerFolder, kProgramVersion, host);
  };
  session.startup.AutoUpdate = [folder = places.programFolder] { tools::AutoUpdate(folder); };
  nsi::wireReferenceData(session, engine.referenceData);
  // The engine shares ownership of the reader; wiring another session to the same engine replaces
  // this pointer.
  engine.formatReading = reading::installReadingRoads(session, engine.referenceData);
  zorn200::installLogicalRoads(session, engine.referenceData);
  const nsi::ReferenceData& data = engine.referenceData;
  protocol::installProtocolHooks(
      session,
      {[&data](const std::string& code) { return organisationName(data, code); }, kProgramVersion});
}

}  // namespace flk::app
