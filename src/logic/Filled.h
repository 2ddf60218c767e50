#pragma once

#include <string_view>

#include "xml/Xml.h"

// An element without text and without elements of its own says nothing more than an absent one,
// and the rules take it so unless a rule says otherwise.
namespace flk::logic {

// Whether the element is there and holds a value: some text, or elements of its own.
inline bool isFilled(xml::Node node) {
  return node && (!xml::textView(node).empty() || node.first_child().type() == pugi::node_element);
}

// The named child when it is there with a value, else none.
inline xml::Node filledChild(xml::Node block, std::string_view name) {
  const xml::Node child = xml::nodeByName(block, name);
  return isFilled(child) ? child : xml::Node{};
}

inline bool hasFilled(xml::Node block, std::string_view name) {
  return static_cast<bool>(filledChild(block, name));
}

}  // namespace flk::logic
