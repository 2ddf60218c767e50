#include "logic/XmlPath.h"

namespace flk::logic {

bool isAtPath(xml::Node node, std::string_view path) {
  // Compared from the element up, one name per step. A missing node and the document node have
  // an empty name, which no name of the path equals, so only the end asks for a node's type.
  xml::Node current = node;
  while (!path.empty()) {
    const auto slash = path.rfind('/');
    const std::string_view name = path.substr(slash + 1);
    if (slash == std::string_view::npos || name.empty() || !hasName(current, name)) {
      return false;
    }
    path = path.substr(0, slash);
    current = current.parent();
  }
  return current.type() != pugi::node_element;
}

PathPattern::PathPattern(std::string_view path) {
  if (path.empty()) {
    return;
  }
  possible_ = path.front() == '/';
  std::string_view rest = path.substr(1);
  while (possible_) {
    const auto slash = rest.find('/');
    const std::string_view name = rest.substr(0, slash);
    possible_ = !name.empty();
    namesUp_.insert(namesUp_.begin(), name);
    if (slash == std::string_view::npos) {
      break;
    }
    rest = rest.substr(slash + 1);
  }
}

bool PathPattern::matches(xml::Node node) const {
  if (!possible_) {
    return false;
  }
  xml::Node current = node;
  for (const std::string_view name : namesUp_) {
    if (!hasName(current, name)) {
      return false;
    }
    current = current.parent();
  }
  return current.type() != pugi::node_element;
}

xml::Node rootOf(xml::Node node) {
  xml::Node root = node;
  while (root.parent() && root.parent().type() == pugi::node_element) {
    root = root.parent();
  }
  return root;
}

}  // namespace flk::logic
