#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace flk::gen {

// What a generated registry archive is: its kind, parties, period, format and size.
struct RegistryOptions {
  // File kind prefix of the archive name: "H" (medical care), "T" (high-tech care), "C"
  // (oncology), "DP", "DO" or "DV" (dispensary examinations).
  std::string kind = "H";
  char senderType = 'M';            // 'M' medical organisation, 'S' insurer
  std::string sender = "090001";    // six digits; for an insurer "0" + its five-digit code
  std::string medicalOrganisation;  // organisation of the cases; the sender when empty
  char receiverType = 'T';          // 'T' territorial fund, 'S' insurer
  std::string receiver = "09";      // two digits for the fund, five for an insurer
  int year = 2025;
  int month = 3;
  int packet = 1;       // number of the packet within the period
  std::string version;  // header version; empty: the one the period requires
  int records = 100;
  std::uint64_t seed = 1;
  bool staffFile = true;         // add the medical-staff (V) file
  std::set<std::string> faults;  // names from faultCatalogue()
};

}  // namespace flk::gen
