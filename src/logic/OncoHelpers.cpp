/*
 * Reads codes from oncology elements in a form the rules can compare directly. Missing or unusable
 * numbers become fixed values instead of failures, so callers can test them without checking for
 * presence first.
 */
#include "logic/OncoHelpers.h"

#include <array>
#include <limits>

namespace flk::logic::onco {

int integerOf(xml::Node block, std::string_view name) {
  // Read wide first: 4294967297 cut to a 32-bit int would become 1, a plausible code, whereas here
  // it gives 0.
  const long long value = xml::readInteger(block, name, 0);
  // A number beyond int is no code of any book; cut to int it could pass for one.
  return value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()
             ? 0
             : static_cast<int>(value);
}

int dsOnk(xml::Node sl) {
  return integerOf(sl, "DS_ONK");
}

std::string dsOnkText(xml::Node sl) {
  return xml::readString(sl, "DS_ONK", "0");
}

bool isLymphoma(std::string_view ds1) {
  static constexpr std::array<std::string_view, 16> kPrefixes = {
      "C81", "C82", "C83", "C84", "C85", "C86", "C87", "C88",
      "C89", "C90", "C91", "C92", "C93", "C94", "C95", "C96"};
  for (const std::string_view prefix : kPrefixes) {
    // A prefix test, so subcodes such as C81.1 match too.
    if (ds1.starts_with(prefix)) {
      return true;
    }
  }
  return false;
}

int reasonOf(xml::Node onkSl) {
  // Presence is tested first because 0 is a reason of its own; a DS1_T that is there but not a
  // number still gives 0.
  return xml::nodeByName(onkSl, "DS1_T") ? integerOf(onkSl, "DS1_T") : -1;
}

xml::Node ancestor(xml::Node node, int levels) {
  // Stops at an empty node, so asking for more levels than exist gives an empty node.
  for (int i = 0; i < levels && node; ++i) {
    node = node.parent();
  }
  return node;
}

bool oneOf(int value, std::initializer_list<int> values) {
  for (const int candidate : values) {
    if (candidate == value) {
      return true;
    }
  }
  return false;
}

}  // namespace flk::logic::onco
