#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading values out of an element's text without building its document, for a quick pass over a
// file that was already found well formed.
namespace flk::xml {

// What lies between the element's start and end tag (empty for an empty-element tag).
std::string_view rawContent(std::string_view element);
// Each child element of the content, in order: its name and its own content.
void forEachRawChild(
    std::string_view content,
    const std::function<void(std::string_view name, std::string_view content)>& visit);
// The content of the first child of that name; none when there is no such child.
std::optional<std::string_view> firstRawChild(std::string_view content, std::string_view name);
// A child element: its name and its own content.
struct RawChild {
  std::string_view name;
  std::string_view content;
};
// The children of the first child of that name, in order, read in the same pass that finds it;
// none when there is no such child. Equals forEachRawChild over firstRawChild's content.
std::optional<std::vector<RawChild>> rawChildrenOf(std::string_view content, std::string_view name);
// The element's text as the document model gives it (Node.text()) for this content.
std::string rawText(std::string_view content);

}  // namespace flk::xml
