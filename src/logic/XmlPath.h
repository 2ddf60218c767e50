#pragma once

#include <string_view>
#include <vector>

#include "xml/Xml.h"

namespace flk::logic {

// Whether the element's full path from the root is exactly the given one ("/ZL_LIST/SCHET/PLAT"),
// compared without building the path text.
bool isAtPath(xml::Node node, std::string_view path);
// A full path split once into its names, for a path that many elements are compared with: an
// element matches it exactly when isAtPath(element, path) holds.
class PathPattern {
 public:
  explicit PathPattern(std::string_view path);
  bool matches(xml::Node node) const;

 private:
  std::vector<std::string_view> namesUp_;  // the element's own name first, the root's last
  bool possible_ = true;                   // false for a text no element is at ("A/B", "/")
};
// Whether the node's name is exactly that text, compared without measuring the name first (the
// text holds no NUL, so the name's end stops the loop at the first difference). Names are short
// and most comparisons fail at the first letter, which a loop here settles without a call.
inline bool hasName(xml::Node node, std::string_view name) {
  const char* own = node.name();
  for (const char letter : name) {
    if (*own != letter) {
      return false;
    }
    ++own;
  }
  return *own == '\0';
}
// Whether the element has that name and its parent the other.
inline bool isIn(xml::Node node, std::string_view name, std::string_view parent) {
  return hasName(node, name) && hasName(node.parent(), parent);
}

// The topmost element above the node (the node itself when it has no element parent).
xml::Node rootOf(xml::Node node);

}  // namespace flk::logic
