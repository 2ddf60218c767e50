#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace flk::logic {

// The columns of a person. Dates are held as "yyyy-mm-dd", DOST as the codes each followed by
// ";", W, W_P and DOCTYPE as decimal integers.
enum class PersonColumn : std::uint8_t {
  ID,
  FAM,
  IM,
  OT,
  DR,
  FAM_P,
  IM_P,
  OT_P,
  DR_P,
  DOST,
  DOCSER,
  DOCNUM,
  DOCDATE,
  DOCORG,
  SNILS,
  W,
  W_P,
  DOCTYPE,
};
inline constexpr std::size_t kPersonColumnCount = 18;

// One person's cells, in the order of PersonColumn.
using PersonValues = std::array<std::string, kPersonColumnCount>;

// Persons of a personal-data file, for the check of its main registry file. A large region's file
// holds millions of persons, so every row's text is kept in one block and rows are found by ID
// through an index of row numbers.
class PersonalTable {
 public:
  std::size_t rowCount() const { return rows_; }
  // Room for this many persons and bytes of text, so that a large file's table is not copied
  // while it grows; room that stays unused is never touched.
  void reserve(std::size_t persons, std::size_t textBytes);
  // Appends a person; the first row of an identifier is the one found.
  std::size_t append(const PersonValues& values);
  // The same with the cells named by column (letter case aside); other names are ignored.
  std::size_t append(const std::unordered_map<std::string, std::string>& values);
  // Row of the person with exactly this identifier.
  std::optional<std::size_t> find(std::string_view id) const;
  std::string_view get(std::size_t row, PersonColumn column) const;
  // The whole cell as a decimal integer; 0 when it is not one.
  int number(std::size_t row, PersonColumn column) const;
  // The cell of a column named as in PersonColumn; empty for another name.
  std::string_view get(std::size_t row, std::string_view column) const;

 private:
  void index(std::size_t row);
  void grow(std::size_t slots);

  std::string text_;
  // Where each row begins in text_, and where each of its cells ends, counted from that start.
  std::vector<std::size_t> starts_;
  std::vector<std::uint32_t> ends_;
  std::size_t rows_ = 0;
  // Open addressing by the identifier's hash: row + 1, 0 for a free slot.
  std::vector<std::uint32_t> slots_;
  std::size_t indexed_ = 0;
};

// Reads a personal-data file. A person whose date or number does not convert is left out; a
// missing or unreadable file gives an empty table. A stop request ends the reading early with the
// persons read so far.
PersonalTable LoadPersonalTable(const std::filesystem::path& fileName, std::stop_token stop = {});

}  // namespace flk::logic
