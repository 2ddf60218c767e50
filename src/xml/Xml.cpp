/*
 * Loads, queries, edits and writes pugixml documents whose text is held as UTF-8. Loading checks
 * the head, settles the encoding, checks the bytes against it and lets a ParseBuffer parse them,
 * after a conversion when they are windows-1251. Saving goes the other way: documentBytes prints
 * UTF-8 and converts the whole text at the end. The typed readers find a child through nodeByName
 * and fall back to the caller's default. The functions share no state, and a Node refers into its
 * document, which has to outlive it.
 */
#include "xml/Xml.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/TextEncoding.h"
#include "xml/DeclaredEncoding.h"
#include "xml/ParseBuffer.h"

namespace flk::xml {
namespace {

LoadResult parseBytes(std::string_view bytes) {
  // The first fault found is the one reported: head, then encoding, then the parser's own. substr
  // shortens itself for a text under 512 bytes.
  if (std::string fault = headFault(bytes.substr(0, 512)); !fault.empty()) {
    return {nullptr, std::move(fault)};
  }
  const bool cp1251 = declaresCp1251(bytes);
  if (std::string fault = encodingFault(bytes, cp1251); !fault.empty()) {
    return {nullptr, std::move(fault)};
  }
  if (cp1251) {
    // One windows-1251 byte can become two or three in UTF-8 (a Cyrillic letter takes two, "№"
    // three), hence the measured size.
    ParseBuffer buffer(platform::cp1251Utf8Size(bytes));
    // Without memory the filling is skipped, and parse() is still what supplies the result.
    if (buffer.data() != nullptr) {
      platform::cp1251ToUtf8(bytes, buffer.data());
    }
    return buffer.parse();
  }
  ParseBuffer buffer(bytes.size());
  if (buffer.data() != nullptr) {
    std::memcpy(buffer.data(), bytes.data(), bytes.size());
  }
  return buffer.parse();
}

// Whether the node's name is exactly that text; compares without measuring the name first.
bool hasName(Node node, std::string_view name) {
  // Comparing the first characters alone would take "SLUCH" for "SL"; there own[2] is 'U' and not
  // the terminator, so the names differ.
  const char* own = node.name();
  return std::strncmp(own, name.data(), name.size()) == 0 && own[name.size()] == '\0';
}

}  // namespace

LoadResult loadDocumentFromText(std::string_view bytes) {
  return parseBytes(bytes);
}

LoadResult loadDocument(const std::filesystem::path& path) {
  // Opened at its end, so that tellg gives the size of the file.
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) {
    return {nullptr, "файл не найден"};
  }
  const auto size = static_cast<std::size_t>(file.tellg());
  file.seekg(0);
  std::array<char, 512> head{};
  // Asking for no more than the file holds keeps a short file from setting the stream's failure
  // state, which would spoil the reads that follow.
  file.read(head.data(), static_cast<std::streamsize>(std::min(size, head.size())));
  // Back to the start: the body is read whole, head included.
  file.seekg(0);
  const std::string_view headText(head.data(), std::min(size, head.size()));
  if (std::string fault = headFault(headText); !fault.empty()) {
    return {nullptr, std::move(fault)};
  }
  if (!declaresCp1251(headText)) {
    // UTF-8 files go straight into the buffer the document parses.
    ParseBuffer buffer(size);
    if (buffer.data() != nullptr && !file.read(buffer.data(), static_cast<std::streamsize>(size))) {
      return {nullptr, "файл не прочитан"};
    }
    if (buffer.data() != nullptr) {
      if (std::string fault = encodingFault(std::string_view(buffer.data(), size), false);
          !fault.empty()) {
        return {nullptr, std::move(fault)};
      }
    }
    return buffer.parse();
  }
  std::string bytes(size, '\0');
  if (!file.read(bytes.data(), static_cast<std::streamsize>(size))) {
    return {nullptr, "файл не прочитан"};
  }
  // parseBytes checks the head again, now on the full bytes, and does the conversion.
  return parseBytes(bytes);
}

std::unique_ptr<Document> createDocument(std::string_view rootName) {
  auto document = std::make_unique<Document>();
  auto declaration = document->append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "windows-1251";
  if (!rootName.empty()) {
    // pugixml wants a terminated name, which a string_view does not promise, so a std::string copy
    // is passed.
    document->append_child(std::string(rootName).c_str());
  }
  return document;
}

std::string documentBytes(const Document& document) {
  // The declaration is written here once, naming the code page of the bytes; a declaration node
  // the document holds must not be written a second time.
  std::ostringstream text;
  for (Node child = document.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_declaration) {
      child.print(text, "  ", pugi::format_default, pugi::encoding_utf8);
    }
  }
  // Element names are Latin; a text character the code page lacks is kept as a reference.
  return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" +
         platform::utf8ToCp1251(text.str(), platform::Unmapped::CharacterReference);
}

bool saveDocument(const Document& document, const std::filesystem::path& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    return false;
  }
  const std::string bytes = documentBytes(document);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings out a write error while it can still be returned; the destructor would
  // swallow it.
  return static_cast<bool>(file.flush());
}

Node rootElement(const Document& document) {
  return document.document_element();
}

std::string name(Node node) {
  return node.name();
}

std::string text(Node node) {
  // pugixml gives the first text or CDATA child of an element, and an empty string when there is
  // none.
  return node.text().get();
}

std::string_view textView(Node node) {
  return node.text().get();
}

long long textAsInteger(Node node, long long defaultValue) {
  const char* value = node.text().get();
  char* end = nullptr;
  const long long number = std::strtoll(value, &end, 10);
  // The number must reach the end of the text: "12" gives 12, while "", "12a" and "12 " give the
  // default. A value out of range is clamped by strtoll and does not give the default.
  return (end == value || *end != '\0') ? defaultValue : number;
}

std::string path(Node node) {
  std::string result;
  // Climbs from the node and puts each name in front: "/VERSION", then "/ZGLV/VERSION". The
  // document node above the root is no element and ends the loop.
  for (Node current = node; current && current.type() == pugi::node_element;
       current = current.parent()) {
    result.insert(0, "/" + std::string(current.name()));
  }
  return result;
}

std::vector<Node> containers(Node node) {
  std::vector<Node> children;
  for (Node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) {
      children.push_back(child);
    }
  }
  return children;
}

std::size_t containerCount(Node node) {
  std::size_t count = 0;
  for (Node child = node.first_child(); child; child = child.next_sibling()) {
    count += child.type() == pugi::node_element ? 1 : 0;
  }
  return count;
}

Node nodeByName(Node node, std::string_view childName) {
  // The document model's own search by a terminated name runs without a call per sibling; names
  // are short, so the terminated copy lives on the stack.
  std::array<char, 64> terminated{};
  // A name of up to 63 characters fits; the zero-filled array supplies its terminator.
  if (childName.size() < terminated.size() && childName.find('\0') == std::string_view::npos) {
    std::copy(childName.begin(), childName.end(), terminated.begin());
    Node child = node.child(terminated.data());
    // The search by name also matches nodes that are not elements, such as a processing
    // instruction, so those are passed over.
    while (child && child.type() != pugi::node_element) {
      child = child.next_sibling(terminated.data());
    }
    return child;
  }
  for (Node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && hasName(child, childName)) {
      return child;
    }
  }
  return {};
}

std::string readString(Node node, std::string_view childName, std::string_view defaultValue) {
  const Node child = nodeByName(node, childName);
  // A child that is present but empty gives "", not the default.
  return child ? text(child) : std::string(defaultValue);
}

long long readInteger(Node node, std::string_view childName, long long defaultValue) {
  const Node child = nodeByName(node, childName);
  return child ? textAsInteger(child, defaultValue) : defaultValue;
}

double readFloat(Node node, std::string_view childName, double defaultValue) {
  const Node child = nodeByName(node, childName);
  if (!child) {
    return defaultValue;
  }
  const char* value = child.text().get();
  char* end = nullptr;
  const double number = std::strtod(value, &end);
  // As with integers, anything left over after the number gives the default.
  return (end == value || *end != '\0') ? defaultValue : number;
}

Node addChild(Node node, std::string_view childName) {
  return node.append_child(std::string(childName).c_str());
}

Node writeString(Node node, std::string_view childName, std::string_view value) {
  Node child = nodeByName(node, childName);
  if (!child) {
    // A new child goes after the existing ones; one already there keeps its place.
    child = addChild(node, childName);
  }
  setText(child, value);
  return child;
}

void setText(Node node, std::string_view value) {
  node.text().set(std::string(value).c_str());
}

}  // namespace flk::xml
