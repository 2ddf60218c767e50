/*
 * Small readers and tests for the oncology rules, which settle how an absent element reads and how
 * far a diagnosis code has to match.
 */
#include "flk/OncoHelpers.h"

#include <array>

namespace flk::logic::onco {

bool present(xml::Node block, std::string_view name) {
  const xml::Node child = xml::nodeByName(block, name);
  // A block with nested elements counts as present even without text of its own; an empty element
  // does not.
  return child && (child.first_child().type() == pugi::node_element || !xml::text(child).empty());
}

int integerOf(xml::Node block, std::string_view name) {
  return static_cast<int>(xml::readInteger(block, name, 0));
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
  // Subcodes match through their prefix: "C83.3" is found by "C83", while "C80" is not in the
  // list.
  for (const std::string_view prefix : kPrefixes) {
    if (ds1.starts_with(prefix)) {
      return true;
    }
  }
  return false;
}

int reasonOf(xml::Node onkSl) {
  // -1 keeps an absent DS1_T apart from one that holds 0.
  return xml::nodeByName(onkSl, "DS1_T") ? integerOf(onkSl, "DS1_T") : -1;
}

xml::Node ancestor(xml::Node node, int levels) {
  // Stops at a null node when the tree has fewer levels than asked for.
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
