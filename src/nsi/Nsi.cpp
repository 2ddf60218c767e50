#include "nsi/Nsi.h"

#include <vector>

#include "nsi/BookEntryReader.h"

namespace flk::nsi {

namespace {

constexpr platform::DateTime kDatasetFloor = DefaultDateStart;
constexpr platform::DateTime kDatasetCeiling = DefaultDateEnd;

// A dataset date counts only strictly inside the default bounds.
std::optional<platform::DateTime> datasetDate(const MemTable& source, std::size_t row,
                                              std::string_view field) {
  const int column = source.fieldIndex(field);
  if (column < 0) {
    return std::nullopt;
  }
  const auto date = source.dateTime(row, column);
  if (!date || *date <= kDatasetFloor || *date >= kDatasetCeiling) {
    return std::nullopt;
  }
  return date;
}

// The fields whose texts make an entry's key: "CODEST" alone when the dataset has it, otherwise
// every field in field order except those that give the period (a date in the key would make
// every entry a key of its own that no registry value matches).
std::vector<int> keyFields(const MemTable& source, const DatasetPeriod& period) {
  if (const int codest = source.fieldIndex("CODEST"); codest >= 0) {
    return {codest};
  }
  const int start = source.fieldIndex(period.start);
  const int end = source.fieldIndex(period.end);
  std::vector<int> fields;
  for (int field = 0; field < static_cast<int>(source.fieldCount()); ++field) {
    if (field != start && field != end) {
      fields.push_back(field);
    }
  }
  return fields;
}

std::string datasetKey(const MemTable& source, std::size_t row, const std::vector<int>& fields) {
  std::string key;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) {
      key += ',';
    }
    key += source.text(row, fields[i]);
  }
  return key;
}

}  // namespace

TNsi::TNsi(std::string name) : name_(std::move(name)) {}

TNsi TNsi::Create(const std::string& aName, const std::filesystem::path& nsiFolder) {
  TNsi book(aName);
  readBookFile(book, nsiFolder);
  return book;
}

TNsi TNsi::Create(const std::string& aName, ReferenceFolder& folder) {
  TNsi book(aName);
  readBookFile(book, folder);
  return book;
}

TNsi TNsi::Create(const std::string& aName, const MemTable& ASource, const DatasetPeriod& period) {
  TNsi book(aName);
  book.valDic_.reserve(ASource.rowCount());
  const std::vector<int> fields = keyFields(ASource, period);
  for (std::size_t row = 0; row < ASource.rowCount(); ++row) {
    TNsiRecord entry;
    AddPeriod(entry, datasetDate(ASource, row, period.end),
              datasetDate(ASource, row, period.start));
    book.addEntry(datasetKey(ASource, row, fields), std::move(entry));
  }
  return book;
}

void TNsi::addEntry(std::string key, TNsiRecord entry) {
  const auto [stored, inserted] = valDic_.try_emplace(std::move(key), std::move(entry));
  if (inserted) {
    return;
  }
  for (const auto& [start, period] : entry.PeriodDates) {
    AddPeriod(stored->second, period.DateEnd, period.DateStart);
  }
}

bool TNsi::isHaveVal(std::string_view aVal) const {
  return valDic_.contains(aVal);
}

PNsiRecord TNsi::GetRec(std::string_view aVal) const {
  const auto found = valDic_.find(aVal);
  return found == valDic_.end() ? nullptr : &found->second;
}

}  // namespace flk::nsi
