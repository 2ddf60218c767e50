/*
 * Turns the date text of a reference file into a day number whose fraction is the time of day; a
 * bare date is tried first, and only then is the text split at its first blank or "T".
 */
#include "nsi/ReferenceDate.h"

#include "platform/TextEncoding.h"

#include <cstdio>
#include <string>

namespace flk::nsi {

namespace {

std::optional<double> timeOfDay(std::string_view text) {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  const std::string time(text);
  // Seconds may be absent, so two numbers suffice: "12:30" gives 45000 / 86400, about 0.5208.
  if (std::sscanf(time.c_str(), "%d:%d:%d", &hours, &minutes, &seconds) < 2 || hours < 0 ||
      hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) {
    return std::nullopt;
  }
  return (hours * 3600 + minutes * 60 + seconds) / 86400.0;
}

}  // namespace

std::optional<platform::DateTime> parseReferenceDate(std::string_view text) {
  const std::string_view value = platform::trimmed(text);
  if (const auto date = platform::parseDate(value)) {
    return date;
  }
  const std::size_t split = value.find_first_of(" T");
  if (split == std::string_view::npos) {
    return std::nullopt;
  }
  const auto date = platform::parseDate(value.substr(0, split));
  const auto time = timeOfDay(value.substr(split + 1));
  // An unreadable time rejects the whole text instead of leaving the bare date.
  if (!date || !time) {
    return std::nullopt;
  }
  return *date + *time;
}

}  // namespace flk::nsi
