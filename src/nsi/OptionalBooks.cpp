/*
 * Lists the books that may be absent and words the message for each, naming the book, its file
 * mask and what is lost without it.
 */
#include "nsi/OptionalBooks.h"

#include <algorithm>
#include <array>

namespace flk::nsi {

namespace {

// Begins with a space because it is appended straight after the book's own text.
constexpr std::string_view kOlderFormatChecks = " в реестрах до мая 2018 года не выполняются";

// The array size must match the rows, as a larger one would add entries with empty names.
constexpr std::array<OptionalBook, 12> kOptionalBooks{{
    {"T004", "проверки услуг по виду диспансеризации"},
    {"T005", "проверки основного диагноза по профилю медицинской помощи"},
    {"T008", "проверки МЭС по коду ДКК"},
    {"T009", "проверки наличия ДКК для МЭС"},
    {"T010", "проверки услуг случая по МЭС"},
    {"T011", "проверки наличия услуг для МЭС"},
    {"T012", "проверки диагноза по МЭС"},
    {"T013", "проверки диагноза по МЭС"},
    {"T015", "проверки профиля медицинской помощи по специальности"},
    {"T016", "проверки тарифа по МЭС"},
    {"Q015", "описания форматно-логических проверок в журнале не выводятся"},
    {"Q016", "описания медико-экономических проверок в журнале не выводятся"},
}};

// The first letter decides: T004 gets the extra ending in its message, Q015 does not.
bool isRegional(const OptionalBook& book) {
  return book.book.starts_with('T');
}

}  // namespace

std::span<const OptionalBook> optionalBooks() {
  return kOptionalBooks;
}

// Compares the exact name, including letter case.
bool isOptionalBook(std::string_view book) {
  return std::any_of(kOptionalBooks.begin(), kOptionalBooks.end(),
                     [book](const OptionalBook& optional) { return optional.book == book; });
}

std::string bookNameMask(std::string_view book) {
  // "T004" gives "T004*.xml", which leaves room for a suffix after the book name.
  return std::string(book) + "*.xml";
}

std::string optionalBookAbsentText(const OptionalBook& book) {
  std::string text = "Справочник " + std::string(book.book) + " (" + bookNameMask(book.book) +
                     ") не найден, " + std::string(book.without);
  if (isRegional(book)) {
    text += kOlderFormatChecks;
  }
  return text;
}

}  // namespace flk::nsi
