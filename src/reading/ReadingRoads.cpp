/*
 * Connects one FormatReading to the session's road hooks. Each reading hook holds a shared_ptr to
 * the same object, so the account and indexes built by one road are there for the next, and the
 * reader lives as long as a hook or the caller holds it. The reader works on the session it was
 * built with and ignores the context passed to a hook.
 */
#include "reading/ReadingRoads.h"

#include "reading/FormatReading.h"

namespace flk::reading {

std::shared_ptr<FormatReading> installReadingRoads(base::RunContext& session,
                                                   nsi::ReferenceData& references) {
  auto reading = std::make_shared<FormatReading>(session, references);
  session.hooks().roads.readPersonalFile = [reading](base::RunContext&,
                                                     const xml::Document& document) {
    reading->readPersonalFile(document);
  };
  session.hooks().roads.readPersonalFileByRecords = [reading](base::RunContext&,
                                                              const xml::RecordFile& records) {
    // The head supplies the header, and the result tells the caller whether the records could be
    // read.
    return reading->readPersonalFile(records.head(), &records);
  };
  session.hooks().roads.readStaffFile = [reading](base::RunContext&,
                                                  const xml::Document& document) {
    reading->readStaffFile(document);
  };
  session.hooks().roads.readMainFileFormat = [reading](base::RunContext&,
                                                       const xml::Document& document) {
    reading->readMainFile(document);
  };
  base::addRunStartStep(session.hooks().roads,
                        [reading](base::RunContext&) { reading->beginRun(); });
  if (!session.hooks().roads.reloadLicences) {
    session.hooks().roads.reloadLicences = [&references](base::RunContext&,
                                                         const std::string& codeMo) {
      references.ReloadK008(codeMo);
    };
  }
  return reading;
}

}  // namespace flk::reading
