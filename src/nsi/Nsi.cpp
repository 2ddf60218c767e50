#include "nsi/Nsi.h"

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

std::string datasetKey(const MemTable& source, std::size_t row) {
  if (const int codest = source.fieldIndex("CODEST"); codest >= 0) {
    return source.text(row, codest);
  }
  std::string key;
  for (std::size_t field = 0; field < source.fieldCount(); ++field) {
    if (field > 0) {
      key += ',';
    }
    key += source.text(row, static_cast<int>(field));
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

TNsi TNsi::Create(const std::string& aName, const MemTable& ASource) {
  TNsi book(aName);
  book.valDic_.reserve(ASource.rowCount());
  for (std::size_t row = 0; row < ASource.rowCount(); ++row) {
    TNsiRecord entry;
    AddPeriod(entry, datasetDate(ASource, row, "DATE_END"),
              datasetDate(ASource, row, "DATE_BEGIN"));
    book.addEntry(datasetKey(ASource, row), std::move(entry));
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
