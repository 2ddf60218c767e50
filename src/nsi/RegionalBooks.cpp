/*
 * Builds the regional reference books from a folder of XML files. For each listed name
 * loadRegionalBooks makes a file mask, skips the name when the folder has no match, loads the
 * matching file into a MemTable and turns it into a TNsi. The validity field names are picked from
 * the fields the loaded table has, so loading must come before bookOf.
 */
#include "nsi/RegionalBooks.h"

#include <array>
#include <string>
#include <string_view>

#include "nsi/MemTable.h"
#include "nsi/OptionalBooks.h"
#include "nsi/ReferenceFolder.h"
#include "nsi/ReferenceTableLoader.h"

namespace flk::nsi {

namespace {

// The books are returned in this order, less those without a file.
constexpr std::array<std::string_view, 16> kRegionalBooks = {
    "T001", "T002", "T003", "T004", "T005", "T006", "T008", "T009",
    "T010", "T011", "T012", "T013", "T014", "T015", "T016", "T017"};

// The names regional books give the first and the last day of an entry, in order of preference.
constexpr std::array<std::string_view, 3> kStartFields = {"DATE_BEGIN", "DATE_BEG", "DATEBEG"};
constexpr std::array<std::string_view, 2> kEndFields = {"DATE_END", "DATEEND"};

template <std::size_t N>
std::string_view firstPresent(const MemTable& table, const std::array<std::string_view, N>& names) {
  for (const std::string_view name : names) {
    if (table.hasField(name)) {
      return name;
    }
  }
  // A table with none of the names still gets the first one, such as DATE_BEGIN, so the caller has
  // a name in every case.
  return names.front();
}

TNsi bookOf(std::string_view name, const MemTable& table) {
  return TNsi::Create(
      std::string(name), table,
      {.start = firstPresent(table, kStartFields), .end = firstPresent(table, kEndFields)});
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
