#pragma once

#include <optional>
#include <string>

namespace flk::base {

// Where the run is in the registry, for the journal rows that carry no node of their own: the
// file being read, the record, case and service numbers and the estimated line.
struct JournalPosition {
  std::string file;           // base name of the XML file being read
  std::optional<int> record;  // N_ZAP, or the person's number; none while no record is current
  int caseId = 0;             // IDCASE
  int service = 0;            // service number of the format reading
  int line = 0;
  int lineBeforeService = 0;  // line of a legacy SLUCH element's rows

  void clearRecord() {
    line = 0;
    record.reset();
    caseId = 0;
    service = 0;
    lineBeforeService = 0;
  }
};

}  // namespace flk::base
