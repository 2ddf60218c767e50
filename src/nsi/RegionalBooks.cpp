#include "nsi/RegionalBooks.h"

#include <array>
#include <string>
#include <string_view>

#include "nsi/MemTable.h"
#include "nsi/OptionalBooks.h"
#include "nsi/ReferenceFolder.h"
#include "nsi/ReferenceTableLoader.h"
#include "platform/TextEncoding.h"

namespace flk::nsi {

namespace {

constexpr std::array<std::string_view, 16> kRegionalBooks = {
    "T001", "T002", "T003", "T004", "T005", "T006", "T008", "T009",
    "T010", "T011", "T012", "T013", "T014", "T015", "T016", "T017"};

using FieldNames = std::array<std::string_view, 2>;

constexpr FieldNames kStartFields = {"DATEBEG", "DATE_BEGIN"};
constexpr FieldNames kEndFields = {"DATEEND", "DATE_END"};

bool isOneOf(std::string_view field, const FieldNames& names) {
  const std::string upper = platform::toUpperText(field);
  return upper == names[0] || upper == names[1];
}

std::optional<platform::DateTime> dateOf(const MemTable& table, std::size_t row,
                                         const FieldNames& names) {
  for (std::size_t field = 0; field < table.fieldCount(); ++field) {
    if (isOneOf(table.fields()[field].name, names)) {
      return table.dateTime(row, static_cast<int>(field));
    }
  }
  return std::nullopt;
}

TNsi bookOf(std::string_view name, const MemTable& table) {
  std::vector<int> keyFields;
  for (std::size_t field = 0; field < table.fieldCount(); ++field) {
    const std::string& fieldName = table.fields()[field].name;
    if (!isOneOf(fieldName, kStartFields) && !isOneOf(fieldName, kEndFields)) {
      keyFields.push_back(static_cast<int>(field));
    }
  }
  TNsi book{std::string(name)};
  for (std::size_t row = 0; row < table.rowCount(); ++row) {
    std::string key;
    for (std::size_t i = 0; i < keyFields.size(); ++i) {
      key += (i == 0 ? "" : ",") + table.text(row, keyFields[i]);
    }
    TNsiRecord entry;
    AddPeriod(entry, dateOf(table, row, kEndFields), dateOf(table, row, kStartFields));
    book.addEntry(std::move(key), std::move(entry));
  }
  return book;
}

}  // namespace

std::vector<TNsi> loadRegionalBooks(const std::filesystem::path& nsiFolder) {
  ReferenceFolder folder(nsiFolder);
  return loadRegionalBooks(folder);
}

std::span<const std::string_view> regionalBooks() {
  return kRegionalBooks;
}

std::vector<TNsi> loadRegionalBooks(ReferenceFolder& folder) {
  std::vector<TNsi> books;
  for (const std::string_view name : kRegionalBooks) {
    const std::string mask = bookNameMask(name);
    if (!folder.firstMatching(mask)) {
      continue;
    }
    MemTable table{std::string(name)};
    LoadTableFromXML(table, folder, mask, {});
    books.push_back(bookOf(name, table));
  }
  return books;
}

}  // namespace flk::nsi
