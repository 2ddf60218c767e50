/*
 * Reads names, contents and texts out of markup by scanning tokens instead of building a document.
 * The views returned point into the caller's text and live no longer than it does. Nesting is
 * followed by counting start and end tags without comparing their names, so the text must already
 * be known to be well formed. Only rawText copies, and it turns to the parser just for content the
 * parser would change.
 */
#include "xml/RawElement.h"

#include <cstring>

#include "xml/MarkupToken.h"
#include "xml/ParseBuffer.h"

namespace flk::xml {
namespace {

// Calls `visit` for each child of the content until it returns false.
template <typename Visit>
void walkChildren(std::string_view content, Visit visit) {
  // For <a><b/></a><c/>, <a> raises depth to 1, <b/> is passed over there, </a> brings depth back
  // to 0 and visits a with "<b/>", then <c/> is visited with empty content.
  std::size_t at = 0;
  std::size_t depth = 0;
  std::string_view name;
  std::size_t start = 0;
  while (at < content.size()) {
    const Token token = scanToken(content, at, true);
    // The walk ends without a sign to the caller; children visited before this point stay visited.
    if (token.kind == TokenKind::Incomplete || token.kind == TokenKind::Unusual) {
      return;
    }
    if (depth == 0 && token.kind == TokenKind::EmptyTag) {
      if (!visit(token.name, {})) {
        return;
      }
    } else if (token.kind == TokenKind::StartTag) {
      if (depth++ == 0) {
        name = token.name;
        start = token.end;
      }
    } else if (token.kind == TokenKind::EndTag && depth > 0 && --depth == 0) {
      // `at` is still the offset of the end tag's '<', so the content stops just before it.
      if (!visit(name, content.substr(start, at - start))) {
        return;
      }
    }
    at = token.end;
  }
}

}  // namespace

std::string_view rawContent(std::string_view element) {
  const Token start = scanToken(element, 0, true);
  if (start.kind != TokenKind::StartTag) {
    return {};
  }
  // The last "</" belongs to the element's own end tag, as nested ones come earlier: <a>x</a>
  // gives offsets 3 to 4, "x".
  const std::size_t end = element.rfind("</");
  return end == std::string_view::npos || end < start.end
             ? std::string_view()
             : element.substr(start.end, end - start.end);
}

void forEachRawChild(
    std::string_view content,
    const std::function<void(std::string_view name, std::string_view content)>& visit) {
  walkChildren(content, [&](std::string_view name, std::string_view inner) {
    visit(name, inner);
    return true;
  });
}

std::optional<std::string_view> firstRawChild(std::string_view content, std::string_view name) {
  std::optional<std::string_view> found;
  walkChildren(content, [&](std::string_view childName, std::string_view inner) {
    if (childName == name) {
      found = inner;
    }
    // Tests whether a child was found, not whether it has content: an empty first match also ends
    // the walk and is returned as an empty view.
    return !found;
  });
  return found;
}

std::optional<std::vector<RawChild>> rawChildrenOf(std::string_view content,
                                                   std::string_view name) {
  // Depth 1 is inside the wanted child, whose children are noted as their end tags close them.
  std::vector<RawChild> children;
  bool inside = false;
  std::size_t depth = 0;
  std::string_view childName;
  std::size_t childStart = 0;
  std::size_t at = 0;
  while (at < content.size()) {
    const Token token = scanToken(content, at, true);
    if (token.kind == TokenKind::Incomplete || token.kind == TokenKind::Unusual) {
      return std::nullopt;
    }
    if (token.kind == TokenKind::EmptyTag) {
      // The depth test keeps out an element of the same name nested in an earlier sibling. An
      // empty match gives an empty list, not none.
      if (!inside && depth == 0 && token.name == name) {
        return children;
      }
      if (inside && depth == 1) {
        children.push_back({token.name, {}});
      }
    } else if (token.kind == TokenKind::StartTag) {
      if (!inside && depth == 0 && token.name == name) {
        inside = true;
      } else if (inside && depth == 1) {
        childName = token.name;
        childStart = token.end;
      }
      ++depth;
    } else if (token.kind == TokenKind::EndTag && depth > 0) {
      --depth;
      if (inside && depth == 1) {
        children.push_back({childName, content.substr(childStart, at - childStart)});
      } else if (inside && depth == 0) {
        // Later siblings are not scanned, so only a fault before this end tag makes the result
        // none.
        return children;
      }
    }
    at = token.end;
  }
  return std::nullopt;
}

std::string rawText(std::string_view content) {
  // Without markup, entities or carriage returns the parser would leave the characters as they
  // are, and it drops text of blanks alone. Something like "a &amp; b" takes the longer way and
  // becomes "a & b".
  if (content.find_first_of("<&\r") == std::string_view::npos) {
    return isBlank(content) ? std::string() : std::string(content);
  }
  constexpr std::string_view kOpen = "<x>";
  constexpr std::string_view kClose = "</x>";
  // The parser needs a document element, so the content is wrapped in one. A failed allocation or
  // parse gives an empty string.
  ParseBuffer buffer(kOpen.size() + content.size() + kClose.size());
  if (buffer.data() == nullptr) {
    return {};
  }
  std::memcpy(buffer.data(), kOpen.data(), kOpen.size());
  std::memcpy(buffer.data() + kOpen.size(), content.data(), content.size());
  std::memcpy(buffer.data() + kOpen.size() + content.size(), kClose.data(), kClose.size());
  const LoadResult parsed = buffer.parse();
  return parsed.document ? text(rootElement(*parsed.document)) : std::string();
}

}  // namespace flk::xml
