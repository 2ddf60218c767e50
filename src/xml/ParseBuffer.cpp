#include "xml/ParseBuffer.h"

#include <string>
#include <utility>

namespace flk::xml {

ParseBuffer::ParseBuffer(std::size_t size)
    : data_(static_cast<char*>(pugi::get_memory_allocation_function()(size == 0 ? 1 : size))),
      size_(size) {}

ParseBuffer::~ParseBuffer() {
  if (data_ != nullptr) {
    pugi::get_memory_deallocation_function()(data_);
  }
}

LoadResult ParseBuffer::parse() {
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

}  // namespace flk::xml
