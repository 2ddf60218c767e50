/*
 * Finds the XML element a journal row refers to and returns the printed lines of its parent block,
 * with the element's own lines marked. excerpt() gets the file through document(), narrows the
 * search step by step, then tries an exact match before one by name alone. Loaded documents stay
 * in documents_ under their base name, so later rows of the same file need no new parsing.
 */
#include "gui/XmlExcerpt.h"

#include <sstream>

#include "platform/FileSearch.h"

namespace flk::gui {
namespace {

using xml::Node;

// Depth-first: the first element below the node (or the node itself) for which the test holds.
template <typename Test>
Node findElement(Node node, const Test& test) {
  if (node.type() == pugi::node_element && test(node)) {
    return node;
  }
  for (Node child = node.first_child(); child; child = child.next_sibling()) {
    if (const Node found = findElement(child, test)) {
      return found;
    }
  }
  return {};
}

// Narrows the search to the block holding the child with that value ("ZAP" with "N_ZAP" 12).
Node narrow(Node scope, const char* block, const char* key, const std::string& value) {
  // An empty value or "0" names no block, so the search stays as wide as it was.
  if (value.empty() || value == "0") {
    return scope;
  }
  const Node found = findElement(scope, [&](Node node) {
    return xml::name(node) == block && xml::readString(node, key) == value;
  });
  // A block that is not found leaves the wider scope in place, and the following steps can still
  // find the element there.
  return found ? found : scope;
}

std::vector<std::string> printedLines(Node node, int depth) {
  std::ostringstream out;
  node.print(out, "  ", pugi::format_indent, pugi::encoding_utf8, static_cast<unsigned>(depth));
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(out.str());
  while (std::getline(in, line)) {
    lines.push_back(line);
  }
  return lines;
}

// The element's parent printed child by child, with the element's own lines marked.
XmlExcerpt blockAround(Node element) {
  const Node block = element.parent();
  // The root element's parent is the document, not an element, so the root is printed alone with
  // all its lines marked: 5 lines give 0 to 4.
  if (!block || block.type() != pugi::node_element) {
    XmlExcerpt excerpt{printedLines(element, 0), 0, 0};
    excerpt.lastMarked = static_cast<int>(excerpt.lines.size()) - 1;
    return excerpt;
  }
  XmlExcerpt excerpt;
  // The block's tag is rebuilt from its name alone, so its attributes do not appear.
  excerpt.lines.push_back("<" + xml::name(block) + ">");
  for (Node child = block.first_child(); child; child = child.next_sibling()) {
    const auto lines = printedLines(child, 1);
    if (child == element) {
      // The index counts the lines already collected. After the opening tag and one single-line
      // sibling it is 2, and an element of three lines is marked from 2 to 4.
      excerpt.firstMarked = static_cast<int>(excerpt.lines.size());
      excerpt.lastMarked = excerpt.firstMarked + static_cast<int>(lines.size()) - 1;
    }
    excerpt.lines.insert(excerpt.lines.end(), lines.begin(), lines.end());
  }
  excerpt.lines.push_back("</" + xml::name(block) + ">");
  return excerpt;
}

}  // namespace

const xml::Document* XmlExcerptSource::document(const std::string& baseName) {
  if (const auto known = documents_.find(baseName); known != documents_.end()) {
    return known->second.get();
  }
  for (const auto& file : platform::findFiles(folder_, baseName + ".xml")) {
    auto loaded = xml::loadDocument(file);
    // A file that does not load is passed over for the next one found. Failures are not stored, so
    // the next request searches the folder again.
    if (loaded.document) {
      return documents_.emplace(baseName, std::move(loaded.document)).first->second.get();
    }
  }
  return nullptr;
}

XmlExcerpt XmlExcerptSource::excerpt(const base::JournalRow& row) {
  if (row.colFILENAME.empty() || row.colELNAME.empty()) {
    return {};
  }
  const xml::Document* loaded = document(row.colFILENAME);
  if (loaded == nullptr) {
    return {};
  }
  Node scope = xml::rootElement(*loaded);
  scope = narrow(scope, "ZAP", "N_ZAP", row.colVALUE);
  scope = narrow(scope, "Z_SL", "IDCASE", row.colIDCASE);
  scope = narrow(scope, "USL", "IDSERV", row.colNUMUSL);
  const auto named = [&row](Node node) { return xml::name(node) == row.colELNAME; };
  const auto exact = [&](Node node) {
    return named(node) && xml::name(node.parent()) == row.colBLNAME &&
           xml::text(node) == row.colVALFIELD;
  };
  Node element = findElement(scope, exact);
  // Without an exact match, the first element of that name in the narrowed scope is taken, in
  // document order, whatever its block or value.
  if (!element) {
    element = findElement(scope, named);
  }
  return element ? blockAround(element) : XmlExcerpt{};
}

}  // namespace flk::gui
