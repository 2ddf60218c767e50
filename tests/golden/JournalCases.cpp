/*
 * Builds the fixed list of archives whose journals are kept, each as a set of generator options
 * with a name. Three builders append to one vector in turn: a sweep over kinds, senders and
 * periods, a table of older formats, and one case for each fault in the generator's catalogue. The
 * name becomes both the journal's file name and the test's name, so it has to be unique and is put
 * together from the values that tell cases apart. The line from describe is recorded as the
 * journal's head, so a change in its wording makes every recorded file differ.
 */
#include "JournalCases.h"

#include <array>
#include <cstdio>

#include "FaultTargets.h"
#include "gen/Faults.h"

namespace flk::golden {
namespace {

constexpr std::array kKinds = {"H", "T", "C", "DP", "DO", "DV"};

struct Sender {
  char type;
  const char* code;
};

constexpr std::array kSenders = {Sender{'M', "090001"}, Sender{'S', "009001"}};

struct Period {
  int year;
  int month;
};

// From the first temporary certificates to the latest format of oncology and high-tech care.
constexpr std::array kPeriods = {Period{2019, 11}, Period{2021, 7}, Period{2023, 12},
                                 Period{2025, 1}, Period{2025, 8}};

// Registries of the older formats: H in 3.0 from July 2018 and in 2.1 before it (whose
// six-character units only the organisation 090010 has), high-tech and dispensary registries in
// 1.0 before May 2018.
struct LegacyCase {
  const char* kind;
  Sender sender;
  Period period;
  const char* version;
};

// These rows state their format version, while the sweep leaves the version option untouched.
constexpr std::array kLegacy = {
    LegacyCase{"H", {'M', "090001"}, {2018, 9}, "3.0"},
    LegacyCase{"H", {'M', "090010"}, {2017, 3}, "2.1"},
    LegacyCase{"T", {'M', "090001"}, {2018, 4}, "1.0"},
    LegacyCase{"T", {'S', "009001"}, {2018, 4}, "1.0"},
    LegacyCase{"DP", {'M', "090001"}, {2018, 4}, "1.0"},
    LegacyCase{"DO", {'S', "009001"}, {2017, 12}, "1.0"},
    LegacyCase{"DV", {'M', "090001"}, {2018, 1}, "1.0"},
};

// Shared by the sweep and the older formats. Both numbers shape the generated archives and appear
// in the head line, so changing either calls for recording those journals again.
constexpr int kSweepRecords = 12;
constexpr std::uint64_t kSweepSeed = 5;

std::string periodText(int year, int month) {
  // Seven characters and the terminating zero fit easily. The month is padded, so 2021 and 7 give
  // "2021-07".
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02d", year, month);
  return text.data();
}

void addSweep(std::vector<JournalCase>& cases) {
  // Six kinds, two senders and five periods make 60 cases.
  for (const char* kind : kKinds) {
    for (const Sender& sender : kSenders) {
      for (const Period& period : kPeriods) {
        JournalCase c;
        c.options.kind = kind;
        c.options.senderType = sender.type;
        c.options.sender = sender.code;
        c.options.year = period.year;
        c.options.month = period.month;
        c.options.records = kSweepRecords;
        c.options.seed = kSweepSeed;
        // Starting from a std::string makes the type letter append as a character: kind H, sender
        // M 090001 and November 2019 give "H-M090001-2019-11".
        c.name = std::string(kind) + "-" + sender.type + sender.code + "-" +
                 periodText(period.year, period.month);
        cases.push_back(std::move(c));
      }
    }
  }
}

void addLegacy(std::vector<JournalCase>& cases) {
  for (const LegacyCase& legacy : kLegacy) {
    JournalCase c;
    c.options.kind = legacy.kind;
    c.options.senderType = legacy.sender.type;
    c.options.sender = legacy.sender.code;
    c.options.year = legacy.period.year;
    c.options.month = legacy.period.month;
    c.options.version = legacy.version;
    c.options.records = kSweepRecords;
    c.options.seed = kSweepSeed;
    // The version at the end tells the format apart, as in "H-M090001-2018-09-3.0".
    c.name = std::string(legacy.kind) + "-" + legacy.sender.type + legacy.sender.code + "-" +
             periodText(legacy.period.year, legacy.period.month) + "-" + legacy.version;
    cases.push_back(std::move(c));
  }
}

void addFaults(std::vector<JournalCase>& cases) {
  for (const gen::FaultInfo& fault : gen::faultCatalogue()) {
    // A fault shows in a suitable registry, so kind, period and record count come from its target;
    // sender and seed keep the defaults of the options.
    const test::FaultTarget target = test::faultTarget(fault.name);
    JournalCase c;
    c.options.kind = target.kind;
    c.options.year = target.year;
    c.options.month = target.month;
    c.options.records = target.records;
    c.options.faults.insert(std::string(fault.name));
    // The prefix keeps these names clear of the others, which begin with a kind.
    c.name = "fault-" + std::string(fault.name);
    cases.push_back(std::move(c));
  }
}

}  // namespace

std::vector<JournalCase> journalCases() {
  std::vector<JournalCase> cases;
  addSweep(cases);
  addLegacy(cases);
  addFaults(cases);
  return cases;
}

std::string describe(const JournalCase& journalCase) {
  const gen::RegistryOptions& o = journalCase.options;
  std::string text = "kind " + o.kind + ", sender " + o.senderType + o.sender + ", period " +
                     periodText(o.year, o.month) + ", version " +
                     (o.version.empty() ? "of the period" : o.version) + ", " +
                     std::to_string(o.records) + " records, seed " + std::to_string(o.seed);
  for (const std::string& fault : o.faults) {
    text += ", fault " + fault;
  }
  return text;
}

void PrintTo(const JournalCase& journalCase, std::ostream* stream) {
  *stream << journalCase.name;
}

}  // namespace flk::golden
