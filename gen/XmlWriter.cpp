/*
 * Builds an XML document in memory and can save it to disk. Elements are appended as UTF-8 to
 * pending_, which is converted into out_ whenever it grows large and once more when the bytes are
 * requested. The stack openNames_ supplies both the closing tag names and the indentation depth,
 * so calls to open and close must pair up.
 */
#include "gen/XmlWriter.h"

#include "platform/TextEncoding.h"

#include <fstream>

namespace flk::gen {

namespace {
// A threshold of 1048576 bytes, not a cap: a chunk may exceed it by whatever was appended since
// the last check.
constexpr std::size_t kChunkSize = 1 << 20;
}

XmlWriter::XmlWriter(FileEncoding encoding) : encoding_(encoding) {
  pending_ = encoding == FileEncoding::Cp1251 ? R"(<?xml version="1.0" encoding="windows-1251"?>)"
                                              : R"(<?xml version="1.0" encoding="UTF-8"?>)";
}

// Two spaces per open element. open calls this before pushing its name and close after popping, so
// both tags line up.
void XmlWriter::indent() {
  pending_ += '\n';
  pending_.append(openNames_.size() * 2, ' ');
}

// An apostrophe needs no escape because attribute values are put in double quotes. Bytes of
// multi-byte UTF-8 characters never equal these ASCII signs and pass through unchanged.
void XmlWriter::appendEscaped(std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        pending_ += "&amp;";
        break;
      case '<':
        pending_ += "&lt;";
        break;
      case '>':
        pending_ += "&gt;";
        break;
      case '"':
        pending_ += "&quot;";
        break;
      default:
        pending_ += c;
    }
  }
}

void XmlWriter::appendAttribute(std::string_view name, std::string_view value) {
  pending_ += ' ';
  pending_ += name;
  pending_ += "=\"";
  appendEscaped(value);
  pending_ += '"';
}

void XmlWriter::open(std::string_view name, std::initializer_list<Attribute> attributes) {
  indent();
  pending_ += '<';
  pending_ += name;
  for (const auto& [attrName, value] : attributes) {
    appendAttribute(attrName, value);
  }
  pending_ += '>';
  openNames_.emplace_back(name);
}

void XmlWriter::close() {
  // The name is moved out before the pop destroys its string. An empty stack here is undefined
  // behaviour.
  const std::string name = std::move(openNames_.back());
  openNames_.pop_back();
  indent();
  pending_ += "</";
  pending_ += name;
  pending_ += '>';
  flushIfLarge();
}

// Does not check the buffer size; the close of the enclosing element does.
void XmlWriter::leaf(std::string_view name, std::string_view text) {
  indent();
  pending_ += '<';
  pending_ += name;
  pending_ += '>';
  appendEscaped(text);
  pending_ += "</";
  pending_ += name;
  pending_ += '>';
}

void XmlWriter::empty(std::string_view name, std::initializer_list<Attribute> attributes) {
  indent();
  pending_ += '<';
  pending_ += name;
  for (const auto& [attrName, value] : attributes) {
    appendAttribute(attrName, value);
  }
  pending_ += "/>";
  flushIfLarge();
}

void XmlWriter::empty(std::string_view name,
                      const std::vector<std::pair<std::string, std::string>>& attrs) {
  indent();
  pending_ += '<';
  pending_ += name;
  for (const auto& [attrName, value] : attrs) {
    appendAttribute(attrName, value);
  }
  pending_ += "/>";
  flushIfLarge();
}

void XmlWriter::flushIfLarge() {
  if (pending_.size() >= kChunkSize) {
    flush();
  }
}

// Called only between complete elements, so no UTF-8 sequence is ever split.
void XmlWriter::flush() {
  if (encoding_ == FileEncoding::Cp1251) {
    out_ += platform::utf8ToCp1251(pending_);
  } else {
    out_ += pending_;
  }
  pending_.clear();
}

const std::string& XmlWriter::bytes() {
  // Adds the final line break once: a repeated call finds nothing pending and returns the same
  // bytes.
  if (!pending_.empty()) {
    pending_ += '\n';
    flush();
  }
  return out_;
}

bool XmlWriter::save(const std::filesystem::path& path) {
  const std::string& data = bytes();
  // If the file cannot be opened, the stream is in a failed state, the write does nothing and the
  // result is false.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(file);
}

}  // namespace flk::gen
