#pragma once

#include "gen/Random.h"
#include "platform/DateTime.h"

#include <string>
#include <vector>

namespace flk::gen {

// The parent who represents a newborn.
struct Representative {
  std::string surname;
  std::string name;
  std::string patronymic;
  int sex = 2;
  platform::DateTime birth = 0;
};

// One insured person as the personal-data file describes them.
struct Person {
  std::string id;  // ID_PAC
  std::string surname;
  std::string name;
  std::string patronymic;
  int sex = 1;  // 1 male, 2 female
  platform::DateTime birth = 0;
  std::string documentType;
  std::string documentSeries;
  std::string documentNumber;
  platform::DateTime documentDate = 0;
  std::string documentIssuer;
  std::string snils;                     // "ddd-ddd-ddd cc"
  std::string policy;                    // 16-digit single policy number
  std::string policyKind = "3";          // VPOLIS: 3 single policy, 2 temporary certificate
  std::string temporaryNumber;           // NPOLIS of a temporary certificate: nine digits
  std::string newbornSign = "0";         // NOVOR: sex, birth date ddmmyy and the child's number
  std::vector<std::string> reliability;  // DOST: the parts of the personal data that are missing
  bool withRepresentative = false;
  Representative representative;
};

// A person of the given sex (0: either) born between the two ages on the reference date.
Person makePerson(Random& random, int index, int minAge, int maxAge, int sex,
                  platform::DateTime onDate);

// Another identity document for some adults: a temporary identity card instead of the passport,
// and with the issue data a temporary certificate instead of the single policy.
void varyDocument(Person& person, Random& random, platform::DateTime onDate, bool withIssue);
// The person becomes a newborn born in the days before the date, known by the mother's name and
// documents; the second of twins has the child's number 2.
void makeNewborn(Person& person, Random& random, platform::DateTime onDate, bool secondTwin);

// Whole years between two dates, counted as the checks count them (365.25-day years).
int ageInYears(platform::DateTime from, platform::DateTime to);

std::string snilsWithControl(long long number);
std::string policyWithControl(const std::string& fifteenDigits);

}  // namespace flk::gen
