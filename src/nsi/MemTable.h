#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/DateTime.h"

namespace flk::nsi {

enum class FieldType { Text, Integer, Date, DateTime, Boolean, Real };

struct FieldDef {
  std::string name;
  FieldType type = FieldType::Text;
  int size = 0;  // maximum length of a text field
};

// A cell: null, text, integer, real (also dates: days since 1899-12-30) or Boolean.
using Value = std::variant<std::monostate, std::string, long long, double, bool>;

class MemTable;

// The value of a text in a field of that type: dates "dd.mm.yyyy" or "yyyy-mm-dd", numbers in
// decimal, Booleans "True"/"False"/"1"/"0". Null when the text does not convert.
Value valueFromText(FieldType type, std::string_view text);

// A borrowed view of one row; field names compare without regard to case.
class MemRow {
 public:
  MemRow(const MemTable& table, std::size_t index) : table_(&table), index_(index) {}

  std::size_t index() const { return index_; }
  const MemTable& table() const { return *table_; }
  // Null or an unknown field reads as empty text.
  std::string text(std::string_view field) const;
  bool isNull(std::string_view field) const;
  std::optional<platform::DateTime> dateTime(std::string_view field) const;
  std::optional<long long> integer(std::string_view field) const;

 private:
  const MemTable* table_;
  std::size_t index_;
};

// An in-memory table with declared fields and rows of cells. Field names compare without regard
// to letter case. Lookups by value go through per-field hash indexes that are built on first use
// and dropped when the rows change; a lookup compares the cell's text exactly (case-sensitive,
// no trimming) and never matches a null cell. Lookups may run from several threads at once;
// changes may not run alongside anything else.
class MemTable {
 public:
  MemTable();
  explicit MemTable(std::string name);
  ~MemTable();
  MemTable(MemTable&& other) noexcept;
  MemTable& operator=(MemTable&& other) noexcept;
  MemTable(const MemTable&) = delete;
  MemTable& operator=(const MemTable&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Empty texts written through setText are stored as null (on by default).
  void setEmptyAsNull(bool on) { emptyAsNull_ = on; }

  // Declaring a field empties the table.
  void addField(std::string name, FieldType type, int size = 0);
  const std::vector<FieldDef>& fields() const { return fields_; }
  std::size_t fieldCount() const { return fields_.size(); }
  // Index of the field, or -1 when absent.
  int fieldIndex(std::string_view field) const;
  bool hasField(std::string_view field) const { return fieldIndex(field) >= 0; }
  // Removes every row (the fields stay).
  void clear();

  // A new row with every cell null; returns its index.
  std::size_t appendRow();
  // Converts the text to the field's type (dates "dd.mm.yyyy" or "yyyy-mm-dd"; an unreadable
  // number or date leaves the cell null). Unknown fields are ignored.
  void setText(std::size_t row, std::string_view field, std::string_view text);
  void setText(std::size_t row, int field, std::string_view text);
  void setValue(std::size_t row, int field, Value value);
  // Appends a whole row from values in field order.
  std::size_t insertRow(std::vector<Value> values);

  std::size_t rowCount() const { return rows_.size(); }
  const Value& value(std::size_t row, int field) const;
  bool isNull(std::size_t row, int field) const;
  // Text form: null is empty, dates "dd.mm.yyyy" (with " hh:mm:ss" when a time is present),
  // Booleans "True"/"False".
  std::string text(std::size_t row, int field) const;
  std::string text(std::size_t row, std::string_view field) const;
  std::optional<platform::DateTime> dateTime(std::size_t row, int field) const;
  std::optional<long long> integer(std::size_t row, int field) const;
  MemRow row(std::size_t index) const { return MemRow(*this, index); }

  // All rows whose field has exactly this text, in row order (empty when the field is unknown).
  std::span<const std::size_t> findRows(std::string_view field, std::string_view value) const;
  // The first such row.
  std::optional<std::size_t> findRow(std::string_view field, std::string_view value) const;
  std::optional<MemRow> find(std::string_view field, std::string_view value) const;
  // The first row matching every (field, value) pair.
  std::optional<std::size_t> findRow(
      std::span<const std::pair<std::string_view, std::string_view>> keys) const;

  // Declares the named primary index on one field (it also builds the hash index).
  void setPrimaryIndex(std::string indexName, std::string_view field);
  const std::string& primaryIndexName() const { return primaryIndexName_; }
  const std::string& primaryIndexField() const { return primaryIndexField_; }

 private:
  struct Indexes;

  void dropIndexes();

  std::string name_;
  std::vector<FieldDef> fields_;
  std::unordered_map<std::string, int> fieldByUpperName_;
  std::vector<std::vector<Value>> rows_;
  bool emptyAsNull_ = true;
  std::string primaryIndexName_;
  std::string primaryIndexField_;
  std::unique_ptr<Indexes> indexes_;
};

}  // namespace flk::nsi
