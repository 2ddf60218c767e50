/*
 * Checks the functions that judge single field values, with no session or file involved. Most
 * tests walk a table of inputs with the expected verdict, placing values on both sides of each
 * limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "reading/ValueFormats.h"

namespace flk::reading {
namespace {

// Passed as the current year so that the results don't depend on the clock. Year 2027, or 27 in
// the short form, is refused against it.
constexpr int kYear = 2026;

struct FloatCase {
  const char* text;
  int celLen;
  int drobLen;
  bool ok;
};

TEST(CheckFloatFormat, AcceptsDigitsWithinBothLimits) {
  // The limits count digits before and after the point: 12.345 exceeds two decimals and 123
  // exceeds two whole digits. A point with nothing after it is accepted.
  const FloatCase cases[] = {
      {"12", 15, 2, true},    {"12.3", 15, 2, true}, {"12.345", 15, 2, false}, {"-1", 15, 2, false},
      {"", 15, 2, false},     {"1,5", 15, 2, false}, {"123", 2, 5, false},     {"12.", 2, 5, true},
      {"1.2.3", 5, 2, false}, {"1.2.", 5, 2, true},  {"12345", 5, 2, true},    {"1e5", 5, 2, false},
  };
  for (const FloatCase& c : cases) {
    EXPECT_EQ(checkFloatFormat(c.text, c.celLen, c.drobLen), c.ok) << c.text;
  }
}

TEST(RegistryAmount, ReadsOnlyTheRegistrysFormOfAnAmount) {
  // Amounts are whole numbers of ten-thousandths: 1234.5 becomes 12345000, and a fifth decimal is
  // refused. Point and comma are both read.
  EXPECT_EQ(registryAmount("1234.5"), 12345000);
  EXPECT_EQ(registryAmount("1234,50"), 12345000);
  EXPECT_EQ(registryAmount("-0.0001"), -1);
  EXPECT_EQ(registryAmount("7"), 70000);
  EXPECT_EQ(registryAmount("7."), 70000);
  for (const char* bad :
       {"", "-", ".", "1.23456", "1 234", " 7", "+7", "12a", "1e5", "1.2.3", "100000000000000"}) {
    EXPECT_FALSE(registryAmount(bad)) << bad;
  }
}

TEST(CheckDateFormat, ReadsYearMonthDayWithoutLookingAtSeparators) {
  // Fields are taken by position, so "2024-1-15" shifts and fails. Month and day have upper limits
  // but zero passes.
  const std::pair<const char*, bool> cases[] = {
      {"2024-01-15", true},  {"2024/01/15", true}, {"2024-13-01", false}, {"2024-01-32", false},
      {"2027-01-01", false}, {"2024-1-15", false}, {"24-01-2024", false}, {"2024-00-00", true},
  };
  for (const auto& [text, ok] : cases) {
    EXPECT_EQ(checkDateFormat(text, kYear), ok) << text;
  }
}

TEST(CheckNovorFormat, ReadsSexDayMonthAndYear) {
  // A lone 0 passes. Otherwise 1150125 reads as sex 1, day 15, month 01, year 25.
  const std::pair<const char*, bool> cases[] = {
      {"0", true},        {"1150125", true},  {"3150125", false},
      {"1320125", false}, {"1151325", false}, {"1150127", false},
      {"115012", false},  {"11501251", true}, {"x150125", false},
  };
  for (const auto& [text, ok] : cases) {
    EXPECT_EQ(checkNovorFormat(text, kYear), ok) << text;
  }
}

// IsName marks a surname; with both flags false the value is a first name.
struct NameCase {
  const char* value;
  bool IsOtch;
  bool IsName;
  bool ok;
};

TEST(CheckNameFormat, FollowsTheRulesOfSurnameFirstNameAndPatronymic) {
  const NameCase cases[] = {
      {"Я", false, true, true},    // a surname of one letter
      {"Я", false, false, false},  // a first name of one letter
      {"", true, false, true},     // an empty patronymic
      {"", false, true, false},    // an empty surname
      {"Ю", true, false, false},   // a patronymic of one letter
      {"Анна-Мария Ёлкина", false, false, true},
      {"Ivan", false, false, false},  // Latin letters
      {"Иван2", false, false, false},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(checkNameFormat(c.value, 40, c.IsOtch, c.IsName), c.ok) << c.value;
  }
  // Five letters against a limit of four.
  EXPECT_FALSE(checkNameFormat("Ааааа", 4, false, true));
}

TEST(CheckTextAndNumberFormat, CountCharactersAndLimits) {
  // Six Cyrillic letters take twelve bytes in UTF-8, yet they fit a limit of six.
  EXPECT_TRUE(checkTextFormat("Привет", 6));
  EXPECT_FALSE(checkTextFormat("Привет!", 6));
  EXPECT_FALSE(checkTextFormat("", 6));
  EXPECT_TRUE(checkTextFormat("", 6, true));
  EXPECT_TRUE(checkNumFormat(12, 2, 12));
  EXPECT_FALSE(checkNumFormat(13, 2, 12));
  // A maximum of 0 means no maximum, so the two-digit limit alone refuses 100.
  EXPECT_FALSE(checkNumFormat(100, 2, 0));
  EXPECT_TRUE(checkNumFormat(99, 2, 0));
}

}  // namespace
}  // namespace flk::reading
