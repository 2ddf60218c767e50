#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "base/WorkTable.h"

namespace flk::logic {

// Persons of a personal-data file, for the check of its main registry file: one row per person
// with the columns ID, FAM, IM, OT, DR, FAM_P, IM_P, OT_P, DR_P, DOST, DOCSER, DOCNUM, DOCDATE,
// DOCORG, SNILS, W, W_P, DOCTYPE. Dates are held as "yyyy-mm-dd", DOST as the codes each
// followed by ";". Rows are found by ID through a hash index.
class PersonalTable {
 public:
  PersonalTable();

  const base::WorkTable& table() const { return table_; }
  std::size_t rowCount() const { return table_.rowCount(); }
  // Appends a person; the first row of an identifier is the one found.
  std::size_t append(const std::unordered_map<std::string, std::string>& values);
  // Row of the person with exactly this identifier.
  std::optional<std::size_t> find(const std::string& id) const;
  const std::string& get(std::size_t row, std::string_view column) const {
    return table_.get(row, column);
  }

 private:
  base::WorkTable table_;
  std::unordered_map<std::string, std::size_t> byId_;
};

// Reads a personal-data file. A person whose date or number does not convert is left out; a
// missing or unreadable file gives an empty table.
PersonalTable LoadPersonalTable(const std::filesystem::path& fileName);

}  // namespace flk::logic
