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

// True for an amount the fixed-point type holds with room for sums: finite and below 1e14.
bool isMoney(double amount);
// Adds a decimal amount to a currency total, rounding the step to four decimals. An amount that
// is not money (an unreadable text read as infinity) takes no part; the total saturates.
platform::Currency addCurrency(platform::Currency total, double amount);
platform::Currency toCurrency(double amount);
// A currency value rounded to two decimals, half to even; money comparisons use it.
platform::Currency roundMoney2(platform::Currency value);
// Whether two amounts are equal to the cent.
bool sameMoney(platform::Currency a, platform::Currency b);

}  // namespace flk::logic

namespace flk::logic {

// The date of a registry text "yyyy-mm-dd"; throws std::invalid_argument when it is no date, so
// that the rule reading it stops and the walk reports the failure.
platform::DateTime StrToDate(std::string_view text);
// Integer of a text; throws std::invalid_argument when it is not one.
int StrToInt(std::string_view text);

}  // namespace flk::logic
