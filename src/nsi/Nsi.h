#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "nsi/MemTable.h"
#include "nsi/NsiRecord.h"
#include "nsi/TextHash.h"

namespace flk::nsi {

class ReferenceFolder;

// The fields of a dataset that give an entry's validity period.
struct DatasetPeriod {
  std::string_view start = "DATE_BEGIN";
  std::string_view end = "DATE_END";
};

// One reference book: entry key -> entry. Keys compare exactly (case-sensitive, no trimming).
class TNsi {
 public:
  using Dictionary = std::unordered_map<std::string, TNsiRecord, TextHash, std::equal_to<>>;

  // An empty book.
  explicit TNsi(std::string name = {});

  // The book read from the file that the book-to-file table names for it, in the given nsi
  // folder. An unknown name, a book without file, a missing or unreadable file give an empty book.
  static TNsi Create(const std::string& aName, const std::filesystem::path& nsiFolder);
  // The same over the folder of one loading.
  static TNsi Create(const std::string& aName, ReferenceFolder& folder);
  // The book built from the rows of a dataset: key "CODEST", or without that field every other
  // field but the period's joined by ","; period from the period fields.
  static TNsi Create(const std::string& aName, const MemTable& ASource,
                     const DatasetPeriod& period = {});

  const std::string& name() const { return name_; }

  // Adds an entry under the merge rule: a new key stores the entry; a known key only gains the
  // entry's periods.
  void addEntry(std::string key, TNsiRecord entry);
  // Room for that many more entries, so that a book read from a file is not rehashed as it grows.
  void reserveMore(std::size_t entries) { valDic_.reserve(valDic_.size() + entries); }

  bool isHaveVal(std::string_view aVal) const;
  // The entry, or null.
  PNsiRecord GetRec(std::string_view aVal) const;

  const Dictionary& FValDic() const { return valDic_; }
  std::size_t size() const { return valDic_.size(); }

 private:
  std::string name_;
  Dictionary valDic_;
};

}  // namespace flk::nsi
