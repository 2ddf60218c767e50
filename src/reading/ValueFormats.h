#pragma once

#include <optional>
#include <string_view>

#include "platform/Currency.h"
#include "platform/DateTime.h"

// The format tests behind the element checks: pure functions of a value and its limits.
namespace flk::reading {

// Not empty (unless emptyAllowed) and at most maxlen characters.
bool checkTextFormat(std::string_view text, int maxlen, bool emptyAllowed = false);
// The decimal text of the number has at most maxlen characters and, when maxValue > 0, the number
// is not above maxValue.
bool checkNumFormat(long long number, int maxlen, int maxValue);
// Ten characters whose year (1-4), month (6-7) and day (9-10) read as numbers, the year not after
// currentYear, the month below 13, the day below 32. Separators are not examined.
bool checkDateFormat(std::string_view text, int currentYear);
// Digits with an optional ".": at most celLen digits before the first "." and at most drobLen
// characters after it.
bool checkFloatFormat(std::string_view text, int celLen, int drobLen);
// An amount as a registry writes it: an optional leading minus, digits and at most one "." or ","
// followed by at most four decimals; at least one digit, no blanks, no exponent.
bool isAmountText(std::string_view text);
// The amount of a text of that form; none for another text or for one that is no money.
std::optional<platform::Currency> registryAmount(std::string_view text);
// A newborn code: "0", or sex digit (not above 2), day (below 32), month (not above 12) and a
// two-digit year not above currentYear's last two digits, in its first seven characters.
bool checkNovorFormat(std::string_view text, int currentYear);
// A name element value: not longer than maxLen; empty only when IsOtch; one letter only when
// IsName; otherwise Cyrillic letters, spaces and hyphens.
bool checkNameFormat(std::string_view value, int maxLen, bool IsOtch, bool IsName);
// The value's date read from the same positions checkDateFormat reads; none when it is no date.
std::optional<platform::DateTime> registryDate(std::string_view text);
// The value as a non-negative integer of digits only; none otherwise.
std::optional<long long> digitsValue(std::string_view text);

}  // namespace flk::reading
