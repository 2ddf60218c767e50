#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "logic/FlkTypes.h"
#include "logic/NameIndex.h"
#include "logic/Region.h"
#include "logic/RegistryFileKind.h"
#include "platform/DateTime.h"

namespace flk::logic {

// Value kind of an element: how its text is checked.
enum ValueKind : int {
  vkBlock = 0,  // walked recursively
  vkInteger = 1,
  vkText = 2,
  vkIntegerCode = 3,  // integer code of a reference book
  vkTextCode = 4,     // text code of a reference book
  vkDecimal = 5,
  vkDate = 6,
  vkDiagnosis = 7,  // ICD-10 code of book M001
  vkPolicy = 8,     // policy or single policy number
  vkNoFormat = 9,   // only the logical rules apply
};

inline constexpr int kNoLimit = -1;

// One allowed child element of a block. MAX_VAL is the maximum of an integer or the number of
// decimals of a decimal. How often it occurs in one block instance is counted beside the table.
struct ElementRow {
  std::string_view NAME;
  int TYPE = vkText;
  int MAX_LEN = kNoLimit;
  int MAX_VAL = kNoLimit;
  std::string_view NSI;
  bool IS_MULTY = false;
  bool IS_FLD_REQUIRED = false;
};

// The state of a check that decides which rows a block has.
struct CatalogueState {
  RegistryFileKind fileType = RegistryFileKind::fkHFromMo;
  TReesterFlags flags;
  platform::DateTime period = 0;
  int version = 0;
  Region regionCode = Region::None;

  constexpr bool has(TReesterFlag flag) const { return flags.contains(flag); }
  bool operator==(const CatalogueState&) const = default;
};

using RowCondition = bool (*)(const CatalogueState&);

// A row of a static catalogue with the condition under which a block has it (none: always).
struct CatalogueRow {
  ElementRow row;
  RowCondition presentWhen = nullptr;
};

// The allowed elements of one block for one state, in catalogue order.
class ElementTable {
 public:
  void add(const ElementRow& row);
  void addRows(std::span<const CatalogueRow> rows, const CatalogueState& state);
  std::span<const ElementRow> rows() const { return rows_; }
  std::size_t size() const { return rows_.size(); }
  // Index of the first row with that name, or -1.
  int find(std::string_view name) const;
  int find(const char* name) const;
  int find(const NameKey& key) const;

 private:
  std::vector<ElementRow> rows_;
  NameIndex<int> index_;
};

}  // namespace flk::logic
