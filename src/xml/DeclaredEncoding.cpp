/*
 * Finds out which of two encodings, UTF-8 or windows-1251, an XML text declares, and reports
 * contradictions and bytes that do not fit. headFault judges the byte-order mark and the
 * declaration, declaresCp1251 picks the encoding, and encodingFault tests the bytes against that
 * choice. The fault functions return a message for the user, or empty text when there is nothing
 * to report.
 */
#include "xml/DeclaredEncoding.h"

#include "platform/TextEncoding.h"

namespace flk::xml {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Encoding named in the XML declaration, upper case; empty when there is none.
std::string declarationEncoding(std::string_view bytes) {
  constexpr std::string_view kDeclarationStart = "<?xml";
  if (!bytes.starts_with(kDeclarationStart)) {
    return {};
  }
  const auto end = bytes.find("?>");
  // Without "?>" the end is npos and all the bytes are searched, so a declaration cut off after
  // its encoding is still understood.
  const auto declaration = bytes.substr(0, end);
  const auto at = declaration.find("encoding");
  if (at == std::string_view::npos) {
    return {};
  }
  const auto quote = declaration.find_first_of("\"'", at);
  if (quote == std::string_view::npos) {
    return {};
  }
  // The value must close with the quote that opened it: encoding='windows-1251' gives
  // WINDOWS-1251. A missing close counts as no encoding named.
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
  // Empty means that no encoding was named, and XML without a declared encoding is UTF-8.
  return encoding.empty() || encoding == "UTF-8" || encoding == "UTF8";
}

std::string positionText(std::size_t offset) {
  return " (позиция " + std::to_string(offset) + ")";
}

std::string byteText(unsigned char byte) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  // The high and low half of the byte each pick one digit: 0x98 gives 9 and 8.
  return std::string("байт 0x") + kDigits[byte >> 4] + kDigits[byte & 0xF];
}

}  // namespace

std::string headFault(std::string_view head) {
  if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) {
    return "метка порядка байтов UTF-16 не поддерживается";
  }
  const bool marked = head.starts_with(kUtf8Mark);
  // The mark is cut off first because declarationEncoding expects "<?xml" at the very start.
  const std::string declared = declarationEncoding(marked ? head.substr(kUtf8Mark.size()) : head);
  // A mark with a declared windows-1251 is refused here; declaresCp1251 would let the mark win and
  // read the text as UTF-8.
  if (marked && !isUtf8(declared)) {
    return "метка порядка байтов UTF-8 противоречит объявленной кодировке " + declared;
  }
  if (!isUtf8(declared) && !isCp1251(declared)) {
    return "неизвестная кодировка " + declared;
  }
  return {};
}

std::string encodingFault(std::string_view bytes, bool cp1251) {
  const std::size_t at =
      cp1251 ? platform::firstUnassignedCp1251(bytes) : platform::firstInvalidUtf8(bytes);
  if (at == std::string_view::npos) {
    return {};
  }
  // The position is a byte offset counted from 0, not a character number.
  return byteText(static_cast<unsigned char>(bytes[at])) + " недопустим в кодировке " +
         (cp1251 ? "windows-1251" : "UTF-8") + positionText(at);
}

bool declaresCp1251(std::string_view bytes) {
  return isCp1251(declaredEncoding(bytes));
}

}  // namespace flk::xml
