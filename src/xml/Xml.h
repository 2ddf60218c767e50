#pragma once

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One XML document model for registry, reference and protocol files. Documents are pugixml
// documents holding UTF-8 text whatever the file's declared encoding was.
namespace flk::xml {

using Node = pugi::xml_node;
using Document = pugi::xml_document;

struct LoadResult {
  std::unique_ptr<Document> document;  // none when the file could not be read or parsed
  std::string error;                   // why, for the journal
};

// Loads a file honouring its declared encoding (windows-1251 or UTF-8). A missing file or a
// parse failure yields no document and the reason.
LoadResult loadDocument(const std::filesystem::path& path);
// Same for text already in memory (the declared encoding is honoured too).
LoadResult loadDocumentFromText(std::string_view bytes);

// A new document declared as XML 1.0 in windows-1251, optionally with a root element.
std::unique_ptr<Document> createDocument(std::string_view rootName = {});
// Writes indented XML in windows-1251 (the declaration names it); a character of a text that the
// code page lacks is written as a character reference ("&#x1F600;"). Returns false on failure.
bool saveDocument(const Document& document, const std::filesystem::path& path);
// The bytes saveDocument would write.
std::string documentBytes(const Document& document);

// Root element of the document (none for an empty document).
Node rootElement(const Document& document);

std::string name(Node node);
std::string text(Node node);
// The node's text where the document holds it: valid only while the document lives.
std::string_view textView(Node node);
// Integer value of the node's text; the default when it does not read as an integer.
long long textAsInteger(Node node, long long defaultValue = 0);
// Full path from the root, "/ZL_LIST/ZGLV/VERSION".
std::string path(Node node);

// Element children only, in document order.
std::vector<Node> containers(Node node);
std::size_t containerCount(Node node);

// First direct child element with exactly that name.
Node nodeByName(Node node, std::string_view childName);
std::string readString(Node node, std::string_view childName, std::string_view defaultValue = {});
long long readInteger(Node node, std::string_view childName, long long defaultValue = 0);
// Reads "." as the decimal separator.
double readFloat(Node node, std::string_view childName, double defaultValue = 0.0);

Node addChild(Node node, std::string_view childName);
// Sets the value of the first child of that name, creating the child when missing.
Node writeString(Node node, std::string_view childName, std::string_view value);
void setText(Node node, std::string_view value);

}  // namespace flk::xml
