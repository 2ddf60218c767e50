/*
 * Converts and tests small pieces of text, dates and nodes for the format readers. Nothing here
 * writes to the journal: a text that is no integer comes back as nullopt, and the caller decides
 * what that means.
 */
#include "reading/ReadingText.h"

#include "platform/TextEncoding.h"

#include <charconv>

#include "platform/DateTime.h"

namespace flk::reading {

std::string trimmed(std::string_view text) {
  return std::string(platform::trimmed(text));
}

std::optional<long long> integerText(std::string_view text) {
  // from_chars accepts a minus but no plus, so the plus is taken off first.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  if (text.empty()) {
    return std::nullopt;
  }
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12a" and values beyond long long give none.
  if (error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

int dateKey(double date) {
  if (date == 0) {
    return 0;
  }
  const platform::DateParts parts = platform::decodeDate(date);
  // 1 June 2015 gives 20150601, so keys compare in date order.
  return parts.year * 10000 + parts.month * 100 + parts.day;
}

std::string bookCode(std::string_view table) {
  return std::string(table.size() > 3 ? table.substr(3) : std::string_view{});
}

bool hasElements(xml::Node node) {
  for (xml::Node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) {
      return true;
    }
  }
  return false;
}

}  // namespace flk::reading
