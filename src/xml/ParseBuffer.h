#pragma once

#include <cstddef>

#include "xml/Xml.h"

namespace flk::xml {

// Text of an element is kept in the element itself rather than in a child node: registries are
// mostly elements with short texts, and this halves the nodes of a parsed registry.
inline constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_embed_pcdata;

// A buffer from the document model's allocator, which the document frees once it owns it.
class ParseBuffer {
 public:
  explicit ParseBuffer(std::size_t size);
  ~ParseBuffer();
  ParseBuffer(const ParseBuffer&) = delete;
  ParseBuffer& operator=(const ParseBuffer&) = delete;

  char* data() const { return data_; }
  std::size_t size() const { return size_; }
  // Parses the UTF-8 text in place; the document takes the buffer whatever the outcome.
  LoadResult parse();

 private:
  char* data_;
  std::size_t size_;
};

}  // namespace flk::xml
