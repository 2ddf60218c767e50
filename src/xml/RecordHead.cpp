/*
 * Gets a file's opening bytes as a small document: readHead has the cut deliver them and stops it
 * there, and parseHead closes the root and parses the result.
 */
#include "xml/RecordHead.h"

#include <cstring>
#include <string>

#include "platform/TextEncoding.h"
#include "xml/ParseBuffer.h"
#include "xml/RecordCutter.h"

namespace flk::xml {

std::unique_ptr<Document> parseHead(std::string_view head, std::string_view rootName, bool cp1251) {
  const std::string rootEnd = "</" + std::string(rootName) + ">";
  // Converted text can outgrow its windows-1251 bytes, so the UTF-8 size is measured before the
  // buffer is made.
  const std::size_t size = cp1251 ? platform::cp1251Utf8Size(head) : head.size();
  ParseBuffer buffer(size + rootEnd.size());
  if (buffer.data() == nullptr) {
    return nullptr;
  }
  if (cp1251) {
    platform::cp1251ToUtf8(head, buffer.data());
  } else {
    std::memcpy(buffer.data(), head.data(), head.size());
  }
  std::memcpy(buffer.data() + size, rootEnd.data(), rootEnd.size());
  return buffer.parse().document;
}

std::unique_ptr<Document> readHead(const std::filesystem::path& path, std::string_view recordName) {
  std::unique_ptr<Document> head;
  CutHandler handler;
  handler.head = [&](std::string_view bytes, std::string_view, std::string_view rootName,
                     bool cp1251) {
    head = parseHead(bytes, rootName, cp1251);
    return false;
  };
  handler.record = [](std::string_view, std::uint64_t) { return false; };
  // An outcome other than Stopped gives no head; even with Stopped it is null when parseHead could
  // not parse the bytes.
  return cutRecords(path, recordName, handler) == CutOutcome::Stopped ? std::move(head) : nullptr;
}

}  // namespace flk::xml
