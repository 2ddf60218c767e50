/*
 * Holds the text of one document in memory from pugixml's own allocator, so that the parsed
 * document can own the buffer it points into. The caller fills data() with exactly size() bytes
 * and then calls parse() once. A refused text comes back as a LoadResult without a document and
 * with a Russian message.
 */
#include "xml/ParseBuffer.h"

#include <string>
#include <utility>

namespace flk::xml {
namespace {

// Why the parser refused the text, in the words the journal's reader understands; the parser's
// own texts are English.
constexpr std::pair<pugi::xml_parse_status, const char*> kStatusTexts[] = {
    {pugi::status_file_not_found, "файл не найден"},
    {pugi::status_io_error, "ошибка чтения файла"},
    {pugi::status_out_of_memory, "недостаточно памяти"},
    {pugi::status_internal_error, "внутренняя ошибка разбора"},
    {pugi::status_unrecognized_tag, "нераспознанный тег"},
    {pugi::status_bad_pi, "ошибка в объявлении документа или инструкции обработки"},
    {pugi::status_bad_comment, "ошибка в комментарии"},
    {pugi::status_bad_cdata, "ошибка в разделе CDATA"},
    {pugi::status_bad_doctype, "ошибка в объявлении типа документа"},
    {pugi::status_bad_pcdata, "ошибка в тексте элемента"},
    {pugi::status_bad_start_element, "ошибка в открывающем теге элемента"},
    {pugi::status_bad_attribute, "ошибка в атрибуте элемента"},
    {pugi::status_bad_end_element, "ошибка в закрывающем теге элемента"},
    {pugi::status_end_element_mismatch,
     "закрывающий тег не соответствует открывающему (тег не закрыт или лишний закрывающий тег)"},
    {pugi::status_append_invalid_root, "недопустимый корень документа"},
    {pugi::status_no_document_element, "в документе нет ни одного элемента"},
};

// A status the table does not list gets the general text at the end.
std::string statusText(pugi::xml_parse_status status) {
  for (const auto& [known, text] : kStatusTexts) {
    if (known == status) {
      return text;
    }
  }
  return "ошибка разбора XML";
}

}  // namespace

// A size of 0 still asks for one byte, since an allocator may answer a request for nothing with
// null, which parse() would report as lack of memory.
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
  // Null after a failed allocation, and also after an earlier parse(), which gave the buffer away.
  if (data_ == nullptr) {
    result.error = "недостаточно памяти";
    return result;
  }
  auto document = std::make_unique<Document>();
  // data_ is cleared as the buffer is handed over; otherwise the destructor would free it a second
  // time.
  const pugi::xml_parse_result parsed = document->load_buffer_inplace_own(
      std::exchange(data_, nullptr), size_, kParseOptions, pugi::encoding_utf8);
  if (!parsed) {
    // The position counts from the start of the buffer, so it includes whatever the caller put
    // before its text.
    result.error = statusText(parsed.status) + " (позиция " + std::to_string(parsed.offset) + ")";
    return result;
  }
  result.document = std::move(document);
  return result;
}

}  // namespace flk::xml
