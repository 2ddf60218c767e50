#pragma once

#include "gen/Random.h"
#include "platform/DateTime.h"

#include <string>

namespace flk::gen {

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
  std::string snils;   // "ddd-ddd-ddd cc"
  std::string policy;  // 16-digit single policy number
};

// A person of the given sex (0: either) born between the two ages on the reference date.
Person makePerson(Random& random, int index, int minAge, int maxAge, int sex,
                  platform::DateTime onDate);

// Whole years between two dates, counted as the checks count them (365.25-day years).
int ageInYears(platform::DateTime from, platform::DateTime to);

std::string snilsWithControl(long long number);
std::string policyWithControl(const std::string& fifteenDigits);

}  // namespace flk::gen
