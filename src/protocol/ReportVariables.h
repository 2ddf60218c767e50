#pragma once

#include <functional>
#include <string>

#include "platform/DateTime.h"
#include "xml/Xml.h"

namespace flk::protocol {

// What the printed protocol takes from outside the registry and the run.
struct PrintedProtocolSources {
  // Name (NAM_MOP) of the medical organisation with this code (MCOD) in the organisation
  // register tblF003; empty when there is none. Unset means no register is available.
  std::function<std::string(const std::string& mcod)> organisationName;
  // The program's own file version.
  std::string programVersion;
};

// The values the printed protocol shows, as printed (trimmed).
struct ReportVariables {
  std::string LPUName;
  std::string MONTHYEAR;
  std::string SUMMAV;
  std::string ArchiveName;
  std::string NOW;
  std::string NUMSLUCH;
  std::string PROGVER;
  std::string CODE_MO;
  std::string DSCHET;
  std::string REETYPE;
  std::string POD_ZL;
  std::string NSCHET;  // the account number, shown in its own field
};

// Values of the printed protocol from the account (SCHET) of the main registry file, the run's
// archive name and case count, and today's date.
ReportVariables reportVariables(const xml::Document& registry, const std::string& archiveName,
                                int numSluch, const PrintedProtocolSources& sources,
                                platform::DateTime today);

// The text without leading and trailing blanks and control characters.
std::string trimText(std::string_view text);

}  // namespace flk::protocol
