#include "xml/Xml.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/TextEncoding.h"

namespace flk::xml {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Encoding named in the XML declaration, upper case; empty when there is none.
std::string declarationEncoding(std::string_view bytes) {
  if (bytes.substr(0, 5) != "<?xml") {
    return {};
  }
  const auto end = bytes.find("?>");
  const auto declaration = bytes.substr(0, end);
  const auto at = declaration.find("encoding");
  if (at == std::string_view::npos) {
    return {};
  }
  const auto quote = declaration.find_first_of("\"'", at);
  if (quote == std::string_view::npos) {
    return {};
  }
  const auto close = declaration.find(declaration[quote], quote + 1);
  if (close == std::string_view::npos) {
    return {};
  }
  return platform::toUpperText(declaration.substr(quote + 1, close - quote - 1));
}

// Encoding the text is read in: a byte-order mark means UTF-8.
std::string declaredEncoding(std::string_view bytes) {
  return bytes.starts_with(kUtf8Mark) ? std::string("UTF-8") : declarationEncoding(bytes);
}

bool isCp1251(const std::string& encoding) {
  return encoding == "WINDOWS-1251" || encoding == "CP1251" || encoding == "CP-1251";
}

bool isUtf8(const std::string& encoding) {
  return encoding.empty() || encoding == "UTF-8" || encoding == "UTF8";
}

std::string positionText(std::size_t offset) {
  return " (позиция " + std::to_string(offset) + ")";
}

std::string byteText(unsigned char byte) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  return std::string("байт 0x") + kDigits[byte >> 4] + kDigits[byte & 0xF];
}

// Why the file's head contradicts itself or names an encoding the program cannot read; empty
// when it is readable. A text read in the wrong encoding would reach the checks as other text.
std::string headFault(std::string_view head) {
  if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) {
    return "метка порядка байтов UTF-16 не поддерживается";
  }
  const bool marked = head.starts_with(kUtf8Mark);
  const std::string declared = declarationEncoding(marked ? head.substr(kUtf8Mark.size()) : head);
  if (marked && !isUtf8(declared)) {
    return "метка порядка байтов UTF-8 противоречит объявленной кодировке " + declared;
  }
  if (!isUtf8(declared) && !isCp1251(declared)) {
    return "неизвестная кодировка " + declared;
  }
  return {};
}

// Why the bytes are not text in their encoding; empty when they are.
std::string encodingFault(std::string_view bytes, bool cp1251) {
  const std::size_t at =
      cp1251 ? platform::firstUnassignedCp1251(bytes) : platform::firstInvalidUtf8(bytes);
  if (at == std::string_view::npos) {
    return {};
  }
  return byteText(static_cast<unsigned char>(bytes[at])) + " недопустим в кодировке " +
         (cp1251 ? "windows-1251" : "UTF-8") + positionText(at);
}

// Text of an element is kept in the element itself rather than in a child node: registries are
// mostly elements with short texts, and this halves the nodes of a parsed registry.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_embed_pcdata;

// A buffer from the document model's allocator, which the document frees once it owns it.
class ParseBuffer {
 public:
  explicit ParseBuffer(std::size_t size)
      : data_(static_cast<char*>(pugi::get_memory_allocation_function()(size == 0 ? 1 : size))),
        size_(size) {}
  ~ParseBuffer() {
    if (data_ != nullptr) {
      pugi::get_memory_deallocation_function()(data_);
    }
  }
  ParseBuffer(const ParseBuffer&) = delete;
  ParseBuffer& operator=(const ParseBuffer&) = delete;

  char* data() const { return data_; }
  std::size_t size() const { return size_; }
  // Parses in place; the document takes the buffer whatever the outcome.
  LoadResult parse() {
    LoadResult result;
    if (data_ == nullptr) {
      result.error = "недостаточно памяти";
      return result;
    }
    auto document = std::make_unique<Document>();
    const pugi::xml_parse_result parsed = document->load_buffer_inplace_own(
        std::exchange(data_, nullptr), size_, kParseOptions, pugi::encoding_utf8);
    if (!parsed) {
      result.error =
          std::string(parsed.description()) + " (позиция " + std::to_string(parsed.offset) + ")";
      return result;
    }
    result.document = std::move(document);
    return result;
  }

 private:
  char* data_;
  std::size_t size_;
};

LoadResult parseBytes(std::string_view bytes) {
  if (std::string fault = headFault(bytes.substr(0, 512)); !fault.empty()) {
    return {nullptr, std::move(fault)};
  }
  const bool cp1251 = isCp1251(declaredEncoding(bytes));
  if (std::string fault = encodingFault(bytes, cp1251); !fault.empty()) {
    return {nullptr, std::move(fault)};
  }
  if (cp1251) {
    ParseBuffer buffer(platform::cp1251Utf8Size(bytes));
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
  const char* own = node.name();
  return std::strncmp(own, name.data(), name.size()) == 0 && own[name.size()] == '\0';
}

}  // namespace

LoadResult loadDocumentFromText(std::string_view bytes) {
  return parseBytes(bytes);
}

LoadResult loadDocument(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) {
    return {nullptr, "файл не найден"};
  }
  const auto size = static_cast<std::size_t>(file.tellg());
  file.seekg(0);
  std::array<char, 512> head{};
  file.read(head.data(), static_cast<std::streamsize>(std::min(size, head.size())));
  file.seekg(0);
  const std::string_view headText(head.data(), std::min(size, head.size()));
  if (std::string fault = headFault(headText); !fault.empty()) {
    return {nullptr, std::move(fault)};
  }
  if (!isCp1251(declaredEncoding(headText))) {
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
  return parseBytes(bytes);
}

std::unique_ptr<Document> createDocument(std::string_view rootName) {
  auto document = std::make_unique<Document>();
  auto declaration = document->append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "windows-1251";
  if (!rootName.empty()) {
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
  return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" + platform::utf8ToCp1251(text.str());
}

bool saveDocument(const Document& document, const std::filesystem::path& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    return false;
  }
  const std::string bytes = documentBytes(document);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file.flush());
}

Node rootElement(const Document& document) {
  return document.document_element();
}

std::string name(Node node) {
  return node.name();
}

std::string text(Node node) {
  return node.text().get();
}

long long textAsInteger(Node node, long long defaultValue) {
  const char* value = node.text().get();
  char* end = nullptr;
  const long long number = std::strtoll(value, &end, 10);
  return (end == value || *end != '\0') ? defaultValue : number;
}

std::string path(Node node) {
  std::string result;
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
  for (Node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && hasName(child, childName)) {
      return child;
    }
  }
  return {};
}

std::string readString(Node node, std::string_view childName, std::string_view defaultValue) {
  const Node child = nodeByName(node, childName);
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
  return (end == value || *end != '\0') ? defaultValue : number;
}

Node addChild(Node node, std::string_view childName) {
  return node.append_child(std::string(childName).c_str());
}

Node writeString(Node node, std::string_view childName, std::string_view value) {
  Node child = nodeByName(node, childName);
  if (!child) {
    child = addChild(node, childName);
  }
  setText(child, value);
  return child;
}

void setText(Node node, std::string_view value) {
  node.text().set(std::string(value).c_str());
}

}  // namespace flk::xml
