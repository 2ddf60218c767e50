#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace flk::base {

// A small in-memory table of text cells with named columns, for the run's working tables (the
// persons of the personal-data file, the medical staff, the cases and services of a record).
// Column names compare without regard to letter case; an empty cell stands for null.
class WorkTable {
 public:
  explicit WorkTable(std::vector<std::string> columns);

  const std::vector<std::string>& columns() const { return columns_; }
  // Index of the column, or -1.
  int columnIndex(std::string_view column) const;

  void clear() { rows_.clear(); }
  std::size_t appendRow();
  std::size_t rowCount() const { return rows_.size(); }

  // Setting an unknown column does nothing; reading one gives empty text.
  void set(std::size_t row, std::string_view column, std::string value);
  const std::string& get(std::size_t row, std::string_view column) const;
  const std::string& cell(std::size_t row, int column) const { return rows_[row][column]; }

 private:
  std::vector<std::string> columns_;
  std::unordered_map<std::string, int> index_;
  std::vector<std::vector<std::string>> rows_;
};

// Persons of the personal-data file, as the format reading captures them.
WorkTable makePersonsTable();  // tblL
// Medical staff of the staff file.
WorkTable makeStaffTable();  // tblV

}  // namespace flk::base
