/*
 * Turns registry text into dates for comparison and into text for messages; a rule using childDate
 * has to test the result before dereferencing it.
 */
#include "logic/CaseDates.h"

#include "logic/FlkHelpers.h"

namespace flk::logic {

std::optional<platform::DateTime> childDate(xml::Node node, std::string_view childName) {
  const std::string text = xml::readString(node, childName);
  if (text.empty()) {
    return std::nullopt;
  }
  return StrToDate(text);
}

std::string quotedDate(std::string_view text) {
  const std::optional<platform::DateTime> date = platform::parseDate(text);
  return date ? platform::formatShortDate(*date) : std::string(text);
}

}  // namespace flk::logic
