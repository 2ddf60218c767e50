#pragma once

#include "gen/Person.h"
#include "gen/RegistryOptions.h"
#include "platform/DateTime.h"

#include <optional>
#include <string>
#include <vector>

namespace flk::gen {

using Kopecks = long long;

enum class CaseType { Stationary, DayCare, Outpatient, Ambulance, HighTech, Oncology, Dispensary };

// A medical device used by a service (MED_DEV).
struct MedicalDevice {
  platform::DateTime date = 0;
  std::string code;  // RZN code of the device book
  std::string serial;
};

struct ServiceLine {
  std::string id;
  std::string code;
  std::string profile;
  bool child = false;
  platform::DateTime dateIn = 0;
  platform::DateTime dateOut = 0;
  std::string diagnosis;
  Kopecks tariff = 0;
  Kopecks sum = 0;
  std::string speciality;
  std::string doctor;        // staff identifier
  std::string intervention;  // VID_VME
  std::string count = "1";   // KOL_USL
  std::optional<MedicalDevice> device;
};

struct Sanction {
  std::string code;
  Kopecks sum = 0;
  std::string type = "1";
  std::string reason;
  platform::DateTime actDate = 0;
  std::string actNumber;
};

// One injection of a drug: its day, quantities (injected, used) and costs (unit, injected, used).
struct Injection {
  platform::DateTime date = 0;
  std::string injected;
  std::string used;
  std::string unitCost;
  std::string injectedCost;
  std::string usedCost;
  std::string reduced = "0";
};

// A drug of a drug-therapy service with its scheme and injections.
struct DrugLine {
  std::string regnum;
  std::string supplementaryNumber;  // REGNUM_DOP, written from 2025
  std::string scheme;
  std::vector<Injection> injections;
};

// A referral for further examination (NAPR).
struct OncologyReferral {
  platform::DateTime date = 0;
  std::string kind;
  std::string method;
  std::string service;
};

struct OncologyBlock {
  std::string stage;
  std::string tumour;
  std::string nodes;
  std::string metastases;
  bool diagnostics = false;
  std::string diagnosticCode;
  std::string diagnosticResult;
  bool consilium = true;
  platform::DateTime consiliumDate = 0;
  std::optional<OncologyReferral> referral;
  std::string surgeryType = "1";  // HIR_TIP of the surgery service, empty when left out
  // Drug therapy after the surgery, with a marker study (HER2) of the tumour.
  std::vector<DrugLine> drugs;
  std::string markerResult;
};

// A prescription after a dispensary examination (NAZ).
struct Prescription {
  std::string kind;
  std::string method;
  std::string doctorSpeciality;
};

// One completed case with its single stay, as the registry writers need it.
struct CaseData {
  CaseType type = CaseType::Outpatient;
  std::string idcase;
  int conditions = 3;
  std::string kindOfCare;
  std::string form;
  std::string referralOrganisation;
  platform::DateTime referralDate = 0;
  platform::DateTime start = 0;
  platform::DateTime end = 0;
  int bedDays = 0;
  std::string result;
  std::string outcome;
  std::string specialCase;  // OS_SLUCH, empty when none
  std::string payment;
  Kopecks sum = 0;
  // insurer's decision
  std::string paid;
  Kopecks accepted = 0;
  std::vector<Sanction> sanctions;
  // the stay
  std::string stayId;
  std::string unit;  // LPU_1
  std::string profile;
  std::string bedProfile;
  bool child = false;
  std::string purpose;
  std::string history;
  std::string diagnosis;
  std::string accompanying;  // DS2, none when empty
  std::string character;     // C_ZAB, none when empty
  std::string tariffGroup;
  Kopecks baseRate = 0;
  std::string coefficient;
  std::string speciality;
  std::string post;
  std::string doctor;
  Kopecks tariff = 0;
  std::vector<ServiceLine> services;
  // high-tech care
  std::string highTechKind;
  std::string highTechMethod;
  platform::DateTime couponDate = 0;
  platform::DateTime plannedDate = 0;
  std::string couponNumber;
  // dispensary examination
  std::string examinationResult;
  std::optional<Prescription> prescription;
  std::optional<OncologyBlock> oncology;
};

struct RecordData {
  std::string number;  // N_ZAP
  std::size_t person = 0;
  std::string insurer;
  CaseData care;
};

struct StaffMember {
  std::string id;
  Person person;
  std::string post;
};

// The whole content of one archive before it is written.
struct Registry {
  RegistryOptions options;
  std::string baseName;      // main file name without extension
  std::string personalName;  // L file
  std::string staffName;     // V file
  std::string version;
  int versionNumber = 310;  // the number the checks derive from the version and period
  platform::DateTime period = 0;
  platform::DateTime periodEnd = 0;
  platform::DateTime accountDate = 0;
  std::string organisation;
  std::string payer;           // SCHET/PLAT, empty when absent
  std::string dispensaryKind;  // SCHET/DISP
  std::vector<Person> persons;
  std::vector<StaffMember> staff;
  std::vector<RecordData> records;
};

// Builds the registry content from the options (deterministic for a seed).
Registry buildRegistry(const RegistryOptions& options);

// The header version a registry of that kind and period carries.
std::string versionForPeriod(const std::string& kind, int year, int month);

bool isInsurer(const Registry& registry);
// Versions 2.1 and 3.0: the format the window's own format reading checks.
bool isLegacyFormat(const Registry& registry);
// Version 1.0 before May 2018: cases as SLUCH, walked by the logical control with the element
// rules of the older format.
bool isSluchFormat(const Registry& registry);
bool isDispensary(const Registry& registry);

}  // namespace flk::gen
