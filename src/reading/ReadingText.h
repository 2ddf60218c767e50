#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "xml/Xml.h"

// Messages shared by several readers and small text helpers of the format reading.
namespace flk::reading {

// The last letter of "элементa" is the Latin a, as the journal has always shown it.
inline constexpr std::string_view kWrongFormat = "Ошибочный формат элементa ";
inline constexpr std::string_view kNoData = "Отсутствуют данные в эелементе";
inline constexpr std::string_view kNoElements = "Не найдены элементы";
inline constexpr std::string_view kUnknownElement = "Найден неизвестный элемент ";
inline constexpr std::string_view kLogicConflict = "Конфликт логических связей. ";

// Text without leading and trailing blanks.
std::string trimmed(std::string_view text);
// The text as an integer (optional sign, digits only); none otherwise.
std::optional<long long> integerText(std::string_view text);
// yyyymmdd of a date (0 for no date).
int dateKey(double date);
// A reference table's book code: the name without its first three characters ("F003").
std::string bookCode(std::string_view table);

// Calls f for every element child of the node, in document order.
template <typename F>
void forEachElement(xml::Node node, F&& f) {
  for (xml::Node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) {
      f(child);
    }
  }
}

bool hasElements(xml::Node node);

// Thrown when a value cannot be converted while it is checked.
class ValueConversionError : public std::runtime_error {
 public:
  explicit ValueConversionError(const std::string& element)
      : std::runtime_error("value of " + element + " does not convert") {}
};

}  // namespace flk::reading
