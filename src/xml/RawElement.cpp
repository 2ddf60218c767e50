#include "xml/RawElement.h"

#include <cstring>

#include "xml/MarkupToken.h"
#include "xml/ParseBuffer.h"

namespace flk::xml {
namespace {

// Calls `visit` for each child of the content until it returns false.
void walkChildren(std::string_view content,
                  const std::function<bool(std::string_view, std::string_view)>& visit) {
  std::size_t at = 0;
  std::size_t depth = 0;
  std::string_view name;
  std::size_t start = 0;
  while (at < content.size()) {
    const Token token = scanToken(content, at, true);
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
    return !found;
  });
  return found;
}

std::string rawText(std::string_view content) {
  if (content.find_first_of("<&\r") == std::string_view::npos) {
    return isBlank(content) ? std::string() : std::string(content);
  }
  constexpr std::string_view kOpen = "<x>";
  constexpr std::string_view kClose = "</x>";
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
