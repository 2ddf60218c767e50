/*
 * Builds a synthetic registry in memory: names, period, version, staff, patients and one case per
 * record. buildRegistry first fills the header fields and the staff, which the case builders read
 * through Context, then draws a type, a person and a case for each record. Every record has its
 * own generator made from the seed and its index, but inside a record the order of draws matters:
 * adding or moving one changes what follows. Sums are whole kopecks.
 */
#include "gen/Codes.h"
#include "gen/Registry.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace flk::gen {

namespace {

using platform::DateTime;

// Pads with zeros on the left and never cuts: 7 at width 2 gives "07", but 2025 stays "2025", so
// callers pass year % 100 for a two-digit year.
std::string padded(long long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  }
  return digits;
}

// The version number the checks work with: the header's version, and 3.1 read as 3.1.2 from
// November 2019 on.
int versionNumberOf(const std::string& version, DateTime period) {
  struct Row {
    const char* text;
    int number;
  };
  static constexpr std::array kVersions{
      Row{"1.0", 100},   Row{"2.1", 210},   Row{"3.0", 300}, Row{"3.1", 310},   Row{"3.1.1", 311},
      Row{"3.1.2", 312}, Row{"3.1.3", 313}, Row{"3.2", 320}, Row{"3.2.0", 320}, Row{"3.2.1", 321},
      Row{"3.2.2", 322}, Row{"4.0", 400},   Row{"5.0", 500}, Row{"5.1", 510}};
  // 310 is both 3.1 and the fallback for a text missing from the table, so an unknown version also
  // becomes 312 from November 2019 on.
  int number = 310;
  for (const auto& row : kVersions) {
    if (version == row.text) {
      number = row.number;
    }
  }
  if (number == 310 && period >= platform::encodeDate(2019, 11, 1)) {
    number = 312;
  }
  return number;
}

// Throws instead of falling back, so a profile added to the lists below needs its row in
// codes::profileSettings().
const codes::ProfileSetting& settingOf(int profile) {
  for (const auto& s : codes::profileSettings()) {
    if (s.profile == profile) {
      return s;
    }
  }
  throw std::logic_error("no setting for profile " + std::to_string(profile));
}

Kopecks priceOf(const std::string& service) {
  for (const auto& s : codes::services()) {
    if (s.code == service) {
      return s.priceKopecks;
    }
  }
  return 0;
}

// Holds the registry by reference but the generator by value; functions take the Context itself by
// reference so that their draws advance the one generator of the record.
struct Context {
  Registry& registry;
  Random random;
  int index;
};

// Bounds count from the first day, which is 0. Passing a stay's length as fromDay for its end
// keeps the start inside the period.
DateTime dayInPeriod(Context& c, int fromDay, int toDay) {
  return c.registry.period + static_cast<double>(c.random.between(fromDay, toDay));
}

int lastDay(const Registry& r) {
  return static_cast<int>(r.periodEnd - r.period);
}

// Falls back to the first staff member when nobody holds the post, so buildStaff must have filled
// the list before any case is built.
const StaffMember& doctorFor(const Registry& r, std::string_view post) {
  for (const auto& s : r.staff) {
    if (s.post == post) {
      return s;
    }
  }
  return r.staff.front();
}

// The id comes from the position: the second service of case 12 is "12-2". Profile, child flag,
// diagnosis, speciality and doctor are copied now, so set them on the case first. The case's own
// sum is left to the caller.
void addService(CaseData& care, const std::string& code, DateTime in, DateTime out, Kopecks sum) {
  ServiceLine s;
  s.id = care.idcase + "-" + std::to_string(care.services.size() + 1);
  s.code = code;
  s.profile = care.profile;
  s.child = care.child;
  s.dateIn = in;
  s.dateOut = out;
  s.diagnosis = care.diagnosis;
  s.tariff = sum;
  s.sum = sum;
  s.speciality = care.speciality;
  s.doctor = care.doctor;
  care.services.push_back(std::move(s));
}

// Needs idcase and start already set, since the child flag is the age on the first day. The post
// must be filled before the doctor is looked up by it. Index 7 in 2025 gives history "20007/25".
void fillStay(Context& c, CaseData& care, int profile, const Person& person) {
  const auto& setting = settingOf(profile);
  care.profile = std::to_string(profile);
  care.bedProfile = std::to_string(setting.bedProfile);
  care.speciality = std::to_string(setting.speciality);
  care.post = std::string(setting.post);
  care.doctor = doctorFor(c.registry, care.post).id;
  care.child = ageInYears(person.birth, care.start) < 18;
  care.stayId = care.idcase + "-1";
  care.history = std::to_string(20000 + c.index) + "/" + padded(c.registry.options.year % 100, 2);
  care.unit = codes::unitOf(c.registry.organisation);
}

void referral(Context& c, CaseData& care) {
  care.referralOrganisation = c.registry.organisation == "090002" ? "090004" : "090002";
  care.referralDate = care.start - static_cast<double>(c.random.between(1, 10));
}

constexpr std::array kChildDiagnoses{"J06.9", "J20.9", "A09"};
constexpr std::array kOutpatientDiagnoses{"J06.9", "I10",   "K29.7", "M54.5",
                                          "N39.0", "E11.9", "G45.9", "J20.9"};

std::string diagnosisFor(Context& c, int profile, bool child) {
  if (child || profile == 68) {
    return c.random.pick<const char*>(kChildDiagnoses);
  }
  switch (profile) {
    case 112:
      return c.random.chance(50) ? "K80.2" : "K35.8";
    case 100:
      return c.random.chance(50) ? "S52.5" : "S82.6";
    case 53:
      return c.random.chance(50) ? "M54.5" : "G45.9";
    case 81:
      return c.random.chance(50) ? "J18.9" : "J44.9";
    default:
      return c.random.chance(50) ? "I20.8" : "I11.9";
  }
}

std::string characterFor(const std::string& diagnosis) {
  if (diagnosis[0] == 'S' || diagnosis[0] == 'J' || diagnosis == "K35.8" || diagnosis == "A09") {
    return "1";
  }
  return "3";
}

int hospitalProfile(Context& c, bool child) {
  static constexpr std::array kProfiles{97, 112, 100, 53, 81};
  return child ? 68 : c.random.pick<int>(kProfiles);
}

void buildHospital(Context& c, CaseData& care, const Person& person, bool dayCare) {
  // The end is drawn at least the stay's length into the period: 4 days can end on the 5th at the
  // earliest and then start on the 1st. The minimum of 2 leaves room for the service on start + 1.
  const int days = static_cast<int>(c.random.between(2, dayCare ? 8 : 10));
  care.end = dayInPeriod(c, days, lastDay(c.registry));
  care.start = care.end - days;
  care.conditions = dayCare ? 2 : 1;
  care.kindOfCare = "31";
  care.form = dayCare || c.random.chance(60) ? "3" : "1";
  if (care.form == "3") {
    referral(c, care);
  }
  const bool child = ageInYears(person.birth, care.start) < 18;
  const int profile = hospitalProfile(c, child);
  fillStay(c, care, profile, person);
  // Day care counts both end days: from the 5th to the 9th makes 5 there, but 4 in a hospital
  // stay.
  care.bedDays = dayCare ? days + 1 : days;
  care.result = dayCare ? "201" : "101";
  care.outcome =
      dayCare ? (c.random.chance(30) ? "201" : "202") : (c.random.chance(30) ? "101" : "102");
  care.payment = dayCare ? "43" : "33";
  care.diagnosis = diagnosisFor(c, profile, child);
  care.character = characterFor(care.diagnosis);
  const auto& setting = settingOf(profile);
  care.tariffGroup = std::string(dayCare ? setting.dayGroup : setting.stayGroup);
  care.baseRate = dayCare ? 1458600 : 2598600;
  static constexpr std::array kCoefficients{"0.84", "1.00", "1.21", "1.46"};
  care.coefficient = c.random.pick<const char*>(kCoefficients);
  // Works in whole hundredths to keep the money in integers: "1.21" gives 121, and 2598600 * 121 /
  // 100 = 3144306. Coefficients need exactly two decimals, as "1.5" would be read as 105.
  const long long hundredths =
      std::stoll(care.coefficient.substr(0, 1)) * 100 + std::stoll(care.coefficient.substr(2, 2));
  care.sum = care.baseRate * hundredths / 100;
  care.tariff = care.sum;
  addService(care, dayCare ? "A11.12.003" : "A06.09.007", care.start, care.start, 0);
  // Registries that describe medical devices: some stays get a coronary stent.
  const bool devices =
      c.registry.options.kind == "H" && c.registry.period >= platform::encodeDate(2022, 1, 1);
  if (!dayCare && devices && c.random.chance(20)) {
    addService(care, "A16.12.004.009", care.start + 1, care.start + 1, 0);
    care.services.back().device = MedicalDevice{care.start + 1, "151280", "СТ-" + care.idcase};
  }
}

void buildOutpatient(Context& c, CaseData& care, const Person& person) {
  care.conditions = 3;
  care.start = dayInPeriod(c, 0, lastDay(c.registry) - 1);
  const bool child = ageInYears(person.birth, care.start) < 18;
  static constexpr std::array kProfiles{97, 97, 112, 100, 53, 81};
  const int profile = child ? 68 : c.random.pick<int>(kProfiles);
  const bool urgent = c.random.chance(20);
  // The older format allows one service per out-patient case.
  const bool episode =
      !urgent && profile == 97 && !isLegacyFormat(c.registry) && c.random.chance(40);
  care.end = episode ? care.start + static_cast<double>(c.random.between(1, 7)) : care.start;
  // A start on the 28th plus 7 days would leave the month, so the end is cut to the period's end.
  care.end = std::min(care.end, c.registry.periodEnd);
  care.kindOfCare = c.random.chance(30) ? "12" : "13";
  if (care.kindOfCare == "12" && profile != 97 && profile != 68) {
    care.kindOfCare = "13";
  }
  care.form = urgent ? "2" : "3";
  care.purpose = urgent ? "1.1" : (episode ? "3.0" : "1.0");
  fillStay(c, care, profile, person);
  care.result = episode ? "301" : (c.random.chance(80) ? "301" : "304");
  care.outcome = care.result == "301" ? (c.random.chance(50) ? "301" : "303") : "304";
  care.payment = episode ? "30" : "29";
  care.diagnosis = child ? c.random.pick<const char*>(kChildDiagnoses)
                         : c.random.pick<const char*>(kOutpatientDiagnoses);
  care.character = characterFor(care.diagnosis);
  const std::string visit(settingOf(profile).visitService);
  addService(care, visit, care.start, care.start, priceOf(visit));
  if (episode) {
    addService(care, "B01.047.002", care.end, care.end, priceOf("B01.047.002"));
  }
  // Services are summed here on top of care.sum: the visit alone, or with the closing service of
  // an episode. A code unknown to priceOf adds 0.
  for (const auto& s : care.services) {
    care.sum += s.sum;
  }
  care.tariff = care.sum;
}

// Sets the fixed profile, post and speciality itself, without fillStay or a setting. They must be
// in place, like the doctor and diagnosis, before addService copies them.
void buildAmbulance(Context& c, CaseData& care, const Person& person) {
  care.conditions = 4;
  care.start = dayInPeriod(c, 0, lastDay(c.registry));
  care.end = care.start;
  care.kindOfCare = "21";
  care.form = c.random.chance(70) ? "1" : "2";
  care.profile = "84";
  care.speciality = "35";
  care.post = "141";
  care.doctor = doctorFor(c.registry, care.post).id;
  care.child = ageInYears(person.birth, care.start) < 18;
  care.stayId = care.idcase + "-1";
  care.history = "В" + std::to_string(50000 + c.index);
  care.unit = codes::unitOf(c.registry.organisation);
  care.result = "402";
  care.outcome = "401";
  care.payment = "24";
  care.diagnosis = care.child ? "J06.9" : c.random.chance(50) ? "I10" : "M54.5";
  care.character = characterFor(care.diagnosis);
  addService(care, "B01.044.001", care.start, care.start, priceOf("B01.044.001"));
  care.sum = care.services.front().sum;
  care.tariff = care.sum;
}

void buildHighTech(Context& c, CaseData& care, const Person& person) {
  const int days = static_cast<int>(c.random.between(5, 12));
  care.end = dayInPeriod(c, days, lastDay(c.registry));
  care.start = care.end - days;
  care.conditions = 1;
  care.kindOfCare = "32";
  care.form = "3";
  referral(c, care);
  fillStay(c, care, codes::kHighTechProfile, person);
  care.bedDays = days;
  care.result = "101";
  care.outcome = "102";
  care.payment = "33";
  care.diagnosis = codes::kHighTechDiagnosis;
  care.character = "3";
  care.highTechKind = "09.00.1.001";
  care.highTechMethod = "451";
  care.couponDate = care.start - static_cast<double>(c.random.between(10, 30));
  care.plannedDate = care.start;
  // The remainder plus 1 stays within 1 to 99999, five digits. Index 0 in 2025 gives
  // "09.2025.00001.001", and index 99999 gives the same again.
  care.couponNumber =
      "09." + padded(c.registry.options.year, 4) + "." + padded(c.index % 99999 + 1, 5) + ".001";
  care.sum = 18123400;
  care.tariff = care.sum;
  addService(care, "A16.04.021.010", care.start + 1, care.start + 1, 0);
}

// Doxorubicin by scheme sh0001, injected once or twice during the stay.
DrugLine drugLine(Context& c, const CaseData& care) {
  DrugLine drug;
  drug.regnum = "000764";
  drug.supplementaryNumber = "000764-01";
  drug.scheme = "sh0001";
  const auto count = c.random.between(1, 2);
  for (long long i = 0; i < count; ++i) {
    Injection injection;
    // Consecutive days from start + 1, so the second falls on start + 2, inside the shortest
    // oncology stay of 4 days.
    injection.date = care.start + 1 + static_cast<double>(i);
    injection.injected = "1";
    injection.used = "1";
    injection.unitCost = "1520.5";
    injection.injectedCost = "1520.50";
    injection.usedCost = "1520.50";
    drug.injections.push_back(injection);
  }
  return drug;
}

void buildOncology(Context& c, CaseData& care, const Person& person) {
  const int days = static_cast<int>(c.random.between(4, 10));
  care.end = dayInPeriod(c, days, lastDay(c.registry));
  care.start = care.end - days;
  care.conditions = 1;
  care.kindOfCare = "31";
  care.form = "3";
  referral(c, care);
  fillStay(c, care, 60, person);
  care.bedDays = days;
  care.result = "101";
  care.outcome = "102";
  care.payment = "33";
  // Possible for sex 2 only. It steers the diagnosis, diagnostic code, result, drugs and surgery,
  // which must stay in step or the case would mix two tumour sites.
  const bool breast = person.sex == 2 && c.random.chance(70);
  care.diagnosis = breast ? (c.random.chance(50) ? "C50.1" : "C50.9") : "C18.7";
  care.character = "2";
  care.tariffGroup = "st19.004";
  care.baseRate = 2598600;
  care.coefficient = "2.05";
  // 205 is "2.05" in hundredths and must change with it: 2598600 * 205 / 100 = 5327130.
  care.sum = care.baseRate * 205 / 100;
  care.tariff = care.sum;
  OncologyBlock onco;
  onco.stage = std::to_string(c.random.between(1, 3));
  onco.tumour = std::to_string(c.random.between(1, 4));
  onco.nodes = std::to_string(c.random.between(1, 3));
  onco.metastases = "1";
  onco.diagnostics = true;
  onco.diagnosticCode = breast ? "1" : "2";
  onco.diagnosticResult = breast ? "1" : "3";
  onco.consiliumDate = care.start;
  if (c.random.chance(40)) {
    onco.referral = OncologyReferral{care.start, "3", "3", "A06.20.004"};
  }
  if (breast && c.random.chance(50)) {
    onco.markerResult = c.random.chance(50) ? "1" : "2";
    onco.drugs.push_back(drugLine(c, care));
  }
  care.oncology = onco;
  const std::string surgery = breast ? "A16.20.032" : "A16.18.016";
  addService(care, surgery, care.start + 1, care.start + 1, 0);
  care.services.back().intervention = surgery;
}

void buildDispensary(Context& c, CaseData& care) {
  // Stopping three days early leaves room for the longest examination, so the end needs no cap.
  care.start = dayInPeriod(c, 0, lastDay(c.registry) - 3);
  care.end = care.start + static_cast<double>(c.random.between(0, 3));
  care.kindOfCare = "13";
  care.payment = "30";
  care.stayId = care.idcase + "-1";
  care.history = "Д" + std::to_string(30000 + c.index);
  care.unit = codes::unitOf(c.registry.organisation);
  care.diagnosis = c.registry.dispensaryKind == "ДВ2" ? "I10" : "Z00.0";
  care.examinationResult = c.random.pick<codes::Code>(codes::dispensaryResults()).code;
  if (c.random.chance(30)) {
    care.prescription = Prescription{"1", "", "76"};
  }
  care.profile = "97";
  care.speciality = "76";
  care.post = "109";
  care.doctor = doctorFor(c.registry, care.post).id;
  // A case takes the first three to five of these in order, so the draw's upper bound must not
  // exceed the array's size.
  static constexpr std::array kServices{"B04.047.002", "A09.05.023", "A09.05.026", "A05.10.006",
                                        "A02.12.002"};
  const auto count = c.random.between(3, 5);
  for (long long i = 0; i < count; ++i) {
    const std::string code = kServices[static_cast<std::size_t>(i)];
    const DateTime day = i == 0 ? care.start : care.end;
    addService(care, code, day, day, priceOf(code));
    care.sum += care.services.back().sum;
  }
  care.tariff = care.sum;
}

// Rolls 1 to 85 accept the full sum, 86 to 95 withhold a tenth, the rest everything. The tenth is
// rounded down and the remainder accepted, so both parts add up: 12345 splits into 1234 and 11111.
// Needs the finished sum of the case.
void insurerDecision(Context& c, CaseData& care, const Registry& r) {
  const auto roll = c.random.between(1, 100);
  if (roll <= 85) {
    care.paid = "1";
    care.accepted = care.sum;
    return;
  }
  Sanction s;
  s.code = "S" + care.idcase;
  s.sum = roll <= 95 ? care.sum / 10 : care.sum;
  s.reason = c.random.pick<codes::Code>(codes::refusalReasons()).code;
  s.actDate = r.accountDate;
  s.actNumber = "МЭК-" + std::to_string(1000 + c.index);
  care.paid = roll <= 95 ? "3" : "2";
  care.accepted = care.sum - s.sum;
  care.sanctions.push_back(std::move(s));
}

// T, C and the two-letter D kinds fix the type without a draw. Others get 20 stationary, 15 day
// care, 50 out-patient and 15 ambulance cases in 100.
CaseType pickType(Context& c, const std::string& kind) {
  if (kind == "T") {
    return CaseType::HighTech;
  }
  if (kind == "C") {
    return CaseType::Oncology;
  }
  if (kind.size() == 2 && kind[0] == 'D') {
    return CaseType::Dispensary;
  }
  const auto roll = c.random.between(1, 100);
  if (roll <= 20) {
    return CaseType::Stationary;
  }
  if (roll <= 35) {
    return CaseType::DayCare;
  }
  if (roll <= 85) {
    return CaseType::Outpatient;
  }
  return CaseType::Ambulance;
}

struct AgeRange {
  int min;
  int max;
  int sex;
};

// The default serves stationary, day-care and out-patient cases, 12 in 100 of them for children.
// Their limit of 16 stays clear of the age of 18 the builders test for.
AgeRange agesFor(CaseType type, Random& random) {
  switch (type) {
    case CaseType::HighTech:
      return {45, 80, 0};
    case CaseType::Oncology:
      return {35, 80, random.chance(70) ? 2 : 0};
    case CaseType::Dispensary:
      return {41, 75, 0};
    case CaseType::Ambulance:
      return {1, 90, 0};
    default:
      return random.chance(12) ? AgeRange{2, 16, 0} : AgeRange{18, 88, 0};
  }
}

// One person per post, so doctorFor finds a holder for each code in codes::posts(). Staff persons
// are numbered from 900000, patients from 0.
void buildStaff(Registry& r) {
  Random random = Random::forItem(r.options.seed, 0xFFFF);
  int n = 0;
  for (const auto& post : codes::posts()) {
    StaffMember member;
    member.person = makePerson(random, 900000 + n, 28, 65, 0, r.period);
    // Keeps the digit groups and drops the separators: "123-456-789 01" becomes "12345678901".
    member.id = member.person.snils.substr(0, 3) + member.person.snils.substr(4, 3) +
                member.person.snils.substr(8, 3) + member.person.snils.substr(12, 2);
    member.post = std::string(post.code);
    r.staff.push_back(std::move(member));
    ++n;
  }
}

// Every twentieth record of a medical-care registry is a newborn's, every other one a second twin.
constexpr int kNewbornEvery = 20;
// Indexes 3, 23, 43 and so on are newborns; 23 and 63 carry the twin flag, 3 and 43 do not.
constexpr int kNewbornSlot = 3;
// Before April 2020 a newborn's case may not carry the mother's passport.
bool newbornsAllowed(const Registry& r) {
  return r.period >= platform::encodeDate(2020, 4, 1);
}
// Draws of the identity documents and newborns, apart from the draws of the cases.
constexpr std::uint64_t kVarietyStream = 0x100000;

std::string dispensaryKindOf(const std::string& kind) {
  if (kind == "DV") {
    return "ДВ2";
  }
  if (kind == "DO") {
    return "ОПВ";
  }
  return "ДВ4";
}

}  // namespace

// Periods compare as one number, March 2025 being 202503. Order matters: H before 2019 is settled
// first and so never reaches "1.0", while C skips that branch and gets at least "3.1". The last
// line is left for the dispensary kinds.
std::string versionForPeriod(const std::string& kind, int year, int month) {
  const int ym = year * 100 + month;
  if (ym < 201901 && kind == "H") {
    return ym < 201807 ? "2.1" : "3.0";
  }
  if (ym < 201805 && kind != "C") {
    return "1.0";
  }
  if (kind == "H") {
    return ym < 202201 ? "3.1" : ym < 202401 ? "3.2" : ym < 202501 ? "4.0" : "5.0";
  }
  if (kind == "C") {
    return ym < 202401 ? "3.1" : ym < 202501 ? "4.0" : ym < 202507 ? "5.0" : "5.1";
  }
  if (kind == "T") {
    return ym < 202501 ? "3.1" : ym < 202507 ? "4.0" : "4.1";
  }
  return ym < 202501 ? "3.1" : "5.0";
}

bool isInsurer(const Registry& registry) {
  return registry.options.senderType == 'S';
}

bool isLegacyFormat(const Registry& registry) {
  return registry.version == "2.1" || registry.version == "3.0";
}

// The legacy test is needed because "2.1" is 210 and would pass the number test as well; "1.0"
// with 100 remains.
bool isSluchFormat(const Registry& registry) {
  return !isLegacyFormat(registry) && registry.versionNumber < 300;
}

bool isDispensary(const Registry& registry) {
  return registry.options.kind.size() == 2 && registry.options.kind[0] == 'D';
}

Registry buildRegistry(const RegistryOptions& options) {
  Registry r;
  r.options = options;
  // The default options give "HM090001T09_250301". The other two names swap only the first letter,
  // so kind DP leads to names in "LP" and "VP".
  const std::string tail = std::string(1, options.senderType) + options.sender +
                           std::string(1, options.receiverType) + options.receiver + "_" +
                           padded(options.year % 100, 2) + padded(options.month, 2) +
                           padded(options.packet, 2);
  r.baseName = options.kind + tail;
  r.personalName = "L" + r.baseName.substr(1);
  r.staffName = "V" + r.baseName.substr(1);
  r.period = platform::encodeDate(options.year, options.month, 1);
  r.periodEnd = platform::endOfMonth(r.period);
  r.accountDate = r.periodEnd + 5;
  // A given version wins over the period's. It must be set before its number is derived and before
  // isLegacyFormat is asked in the loop.
  r.version = options.version.empty() ? versionForPeriod(options.kind, options.year, options.month)
                                      : options.version;
  r.versionNumber = versionNumberOf(r.version, r.period);
  r.organisation =
      options.medicalOrganisation.empty() ? options.sender : options.medicalOrganisation;
  if (options.senderType == 'S') {
    // The payer is the insurer's code without the leading 0. If no medical organisation was named,
    // a fixed one replaces the insurer as the cases' organisation. Without an insurer on either
    // side the payer stays empty and each record draws one below.
    r.payer = options.sender.substr(1);
    if (r.organisation == options.sender) {
      r.organisation = "090001";
    }
  } else if (options.receiverType == 'S') {
    r.payer = options.receiver;
  }
  if (isDispensary(r)) {
    r.dispensaryKind = dispensaryKindOf(options.kind);
  }
  buildStaff(r);

  r.persons.reserve(static_cast<std::size_t>(options.records));
  r.records.reserve(static_cast<std::size_t>(options.records));
  for (int i = 0; i < options.records; ++i) {
    // Record i depends on the seed and i, not on the number of records, so a longer registry
    // begins with the same ones.
    Context c{r, Random::forItem(options.seed, static_cast<std::uint64_t>(i)), i};
    RecordData record;
    record.number = std::to_string(i + 1);
    record.care.type = pickType(c, options.kind);
    const auto ages = agesFor(record.care.type, c.random);
    r.persons.push_back(makePerson(c.random, i, ages.min, ages.max, ages.sex, r.period));
    record.person = r.persons.size() - 1;
    Person& insured = r.persons.back();
    Random variety = Random::forItem(options.seed, kVarietyStream + static_cast<std::uint64_t>(i));
    const bool current = !isLegacyFormat(r);
    if (current && options.kind == "H" && newbornsAllowed(r) && i % kNewbornEvery == kNewbornSlot) {
      makeNewborn(insured, variety, r.period, i % (2 * kNewbornEvery) != kNewbornSlot);
      // Replaces the type drawn above, so it must come before the switch. The newborn's age then
      // leads buildOutpatient to profile 68 and the children's diagnoses.
      record.care.type = CaseType::Outpatient;
    } else {
      varyDocument(insured, variety, r.period,
                   current && r.period >= platform::encodeDate(2019, 11, 1));
    }
    // Uses a draw only without a payer, so the same seed can give other cases once the receiver is
    // an insurer.
    record.insurer =
        r.payer.empty() ? std::string(c.random.pick<codes::Code>(codes::insurers()).code) : r.payer;
    record.care.idcase = std::to_string(i + 1);
    const Person& person = r.persons.back();
    switch (record.care.type) {
      case CaseType::Stationary:
        buildHospital(c, record.care, person, false);
        break;
      case CaseType::DayCare:
        buildHospital(c, record.care, person, true);
        break;
      case CaseType::Outpatient:
        buildOutpatient(c, record.care, person);
        break;
      case CaseType::Ambulance:
        buildAmbulance(c, record.care, person);
        break;
      case CaseType::HighTech:
        buildHighTech(c, record.care, person);
        break;
      case CaseType::Oncology:
        buildOncology(c, record.care, person);
        break;
      case CaseType::Dispensary:
        buildDispensary(c, record.care);
        break;
    }
    if (person.newbornSign.ends_with('2')) {
      record.care.specialCase = "1";
    }
    // Comes after the switch because it splits the finished sum.
    if (isInsurer(r)) {
      insurerDecision(c, record.care, r);
    }
    r.records.push_back(std::move(record));
  }
  return r;
}

}  // namespace flk::gen
