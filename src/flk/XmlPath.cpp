/*
 * Tests a node's full element path and climbs from a node to its outermost element.
 */
#include "flk/XmlPath.h"

namespace flk::logic {

// Matches names from the last segment upwards. The path needs a leading slash: "/A/B" fits B under
// the top element A, while "A/B" returns false.
bool isAtPath(xml::Node node, std::string_view path) {
  xml::Node current = node;
  while (!path.empty()) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos || !current || current.type() != pugi::node_element ||
        !hasName(current, path.substr(slash + 1))) {
      return false;
    }
    path = path.substr(0, slash);
    current = current.parent();
  }
  return !current || current.type() != pugi::node_element;
}

xml::Node rootOf(xml::Node node) {
  xml::Node root = node;
  while (root.parent() && root.parent().type() == pugi::node_element) {
    root = root.parent();
  }
  return root;
}

}  // namespace flk::logic
