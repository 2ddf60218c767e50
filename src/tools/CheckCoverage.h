#pragma once

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "nsi/FederalChecks.h"

namespace flk::tools {

// One federal check in force in the period and whether the program raises its identifier.
struct CoveredCheck {
  const nsi::FederalCheck* check = nullptr;
  bool covered = false;
};

// Checks in force and how many of them the program raises, for one group of identifiers ("003K"),
// one list or all of them.
struct CoverageTotal {
  std::string group;
  std::string book;
  int inForce = 0;
  int covered = 0;
};

// Which federal checks in force in a month the program raises.
struct CheckCoverage {
  int year = 0;
  int month = 0;
  std::vector<CoveredCheck> checks;   // in force in the month, in the lists' order
  std::vector<CoverageTotal> groups;  // by group, in text order
  std::vector<CoverageTotal> books;   // by list, in text order
  CoverageTotal total;
  // Identifiers the program raises that the lists hold but not in force in the month.
  std::vector<const nsi::FederalCheck*> outOfForce;
  // Identifiers the program raises that the lists do not hold.
  std::vector<std::string> unknown;
};

// The coverage of the lists' checks in force on some day of the month by the raised identifiers.
CheckCoverage buildCheckCoverage(const nsi::FederalCheckList& list, int year, int month,
                                 const std::set<std::string, std::less<>>& raised);

// The report for people: the totals per group, every check in force with "+" when the program
// raises it and "-" when not, then the identifiers outside the month and outside the lists.
void writeCoverageText(const CheckCoverage& coverage, std::ostream& out);
// The report as tab-separated lines under a caption line: one line per check in force, per group,
// per list, the total, and per raised identifier outside the month or the lists.
void writeCoverageTsv(const CheckCoverage& coverage, std::ostream& out);

}  // namespace flk::tools
