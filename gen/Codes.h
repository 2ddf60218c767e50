#pragma once

#include <span>
#include <string>
#include <string_view>

// The code values the generator writes into reference books and registries. Registry values are
// always taken from these tables, so every generated case refers to codes its reference set has.
namespace flk::gen::codes {

struct Code {
  std::string_view code;
  std::string_view name;
};

// A service of the federal list V001 with its type and price in kopecks.
struct Service {
  std::string_view code;
  std::string_view name;
  int type;
  long long priceKopecks;
};

// One ICD-10 code with the block and chapter it belongs to.
struct Diagnosis {
  std::string_view code;
  std::string_view name;
  std::string_view block;  // "A00-A09"
  int chapter;             // 1..22
};

struct Chapter {
  int number;
  std::string_view roman;
  std::string_view name;
};

// A care profile with the bed profile, speciality and tariff group that go with it.
struct ProfileSetting {
  int profile;
  int bedProfile;
  int speciality;
  std::string_view post;          // V004_D
  std::string_view visitService;  // V001 code of a first visit
  std::string_view stayGroup;     // V023 code for a hospital stay
  std::string_view dayGroup;      // V023 code for day care
  bool children;
};

struct DocumentType {
  std::string_view id;
  std::string_view name;
  std::string_view seriesMask;
  std::string_view numberMask;
};

struct Result {
  int code;
  std::string_view name;
};

std::span<const Code> conditions();             // V006
std::span<const Code> kindsOfCare();            // V008
std::span<const Code> formsOfCare();            // V014
std::span<const Result> results();              // V009
std::span<const Result> outcomes();             // V012
std::span<const Code> paymentMethods();         // V010
std::span<const Code> profiles();               // V002
std::span<const Code> specialities();           // V021
std::span<const Code> oldSpecialities();        // V015
std::span<const Code> bedProfiles();            // V020
std::span<const Code> visitPurposes();          // V025
std::span<const Code> diseaseCharacters();      // V027
std::span<const Code> policyTypes();            // F008
std::span<const DocumentType> documentTypes();  // F011
std::span<const Code> sexes();                  // V005
std::span<const Code> insurers();               // F002
std::span<const Code> territories();            // F010
std::span<const Code> dispensaryKinds();        // V016
std::span<const Code> dispensaryResults();      // V017
std::span<const Code> highTechKinds();          // V018
std::span<const Code> highTechMethods();        // V019 (name holds the V018 kind)
// The profile and main diagnosis of the generated high-tech stays.
inline constexpr int kHighTechProfile = 100;
inline constexpr std::string_view kHighTechDiagnosis = "M17.1";
std::span<const Code> tariffGroups();        // V023
std::span<const Code> extraCriteria();       // V024
std::span<const Code> clinicalGroups();      // V026
std::span<const Code> referralKinds();       // V028
std::span<const Code> examinationMethods();  // V029
std::span<const Code> posts();               // V004_D and V004
std::span<const Code> checkKinds();          // F006
std::span<const Code> refusalReasons();      // F014
std::span<const Code> experts();             // F004
std::span<const Code> coefficients();        // K006
std::span<const Code> standards();           // V001_M
std::span<const Code> emergencyDiagnoses();  // T052
std::span<const Code> deviceServices();      // T054
std::span<const Service> services();         // V001
std::span<const Diagnosis> diagnoses();      // M001
std::span<const Chapter> chapters();
std::span<const ProfileSetting> profileSettings();

// The region's medical organisations: codes "0900NN".
std::span<const Code> organisations();

// The code of an organisation's first unit in the units table: eight characters, or six for the
// few organisations that submit registries of the format before July 2018.
std::string unitOf(std::string_view organisation);

// The entry of the older speciality list V015 (RECID and CODE) matching a V021 speciality.
struct OldSpeciality {
  std::string recid;
  std::string code;
};
OldSpeciality oldSpecialityOf(std::string_view speciality);

}  // namespace flk::gen::codes
