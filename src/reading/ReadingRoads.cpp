#include "reading/ReadingRoads.h"

#include "reading/FormatReading.h"

namespace flk::reading {

std::shared_ptr<FormatReading> installReadingRoads(shell::CheckSession& session,
                                                   nsi::ReferenceData& references) {
  auto reading = std::make_shared<FormatReading>(session, references);
  session.roads.readPersonalFile = [reading](shell::CheckSession&, const xml::Document& document) {
    reading->readPersonalFile(document);
  };
  session.roads.readStaffFile = [reading](shell::CheckSession&, const xml::Document& document) {
    reading->readStaffFile(document);
  };
  session.roads.readMainFileFormat = [reading](shell::CheckSession&,
                                               const xml::Document& document) {
    reading->readMainFile(document);
  };
  if (!session.roads.reloadLicences) {
    session.roads.reloadLicences = [&references](shell::CheckSession&, const std::string& codeMo) {
      references.ReloadK008(codeMo);
    };
  }
  return reading;
}

}  // namespace flk::reading
