#pragma once

#include <string>
#include <string_view>

#include "platform/Currency.h"
#include "platform/DateTime.h"

// Small helpers shared by the logical rules.
namespace flk::logic {

// Tolerant decimal reader: "," or "." as the separator, surrounding blanks allowed; 0 for a text
// that is not a number.
double ToFloat(std::string_view text);
// The value of a named group of the first match of the pattern, or the empty text when there is
// no match or the pattern is faulty. Each pattern is compiled once per thread.
std::string RegexGroup(std::string_view text, std::string_view pattern, std::string_view group);
// Whole years between two dates, counting 365.25 days a year; independent of the order.
int AgeInYears(platform::DateTime from, platform::DateTime to);
// Whether the patronymic agrees with the sex code (1 male, 2 female); an unknown ending agrees
// with everything.
bool CheckOtSex(std::string_view OT, int W);
// Care profiles of dentistry.
bool IsDentalProfile(int profil);

// A computed quantity in the fixed-point form, rounded to four decimals, for printing and for
// comparing to four decimals; 0 for a value beyond that form. Amounts read from a text use
// platform::readCurrency instead.
platform::Currency fourDecimals(double value);

}  // namespace flk::logic

namespace flk::logic {

// The date of a registry text "yyyy-mm-dd"; throws std::invalid_argument when it is no date, so
// that the rule reading it stops and the walk reports the failure.
platform::DateTime StrToDate(std::string_view text);
// Integer of a text; throws std::invalid_argument when it is not one.
int StrToInt(std::string_view text);

}  // namespace flk::logic
