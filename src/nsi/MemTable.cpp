/*
 * Stores typed cells in rows and finds rows by the text of a cell. Text written through setText is
 * converted to the field's type by valueFromText, and text() turns a stored cell back into text.
 * findRows builds a hash index over that text form on the first lookup of a field, and the other
 * lookups go through it. Each change to rows or fields calls dropIndexes first or alongside, so an
 * index cannot outlive the rows it describes. The mutex covers lookups alone, so changes need
 * outside exclusion.
 */
#include "nsi/MemTable.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "nsi/ReferenceDate.h"
#include "nsi/TextHash.h"
#include "platform/TextEncoding.h"

namespace flk::nsi {

namespace {

// value() returns a reference, so it needs a null cell that outlives the call when the position is
// out of range.
const Value kNull{};

std::optional<long long> parseInteger(std::string_view text) {
  long long number = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, number);
  // from_chars stops at the first character it can't use, so the ptr test rejects "12a" and an
  // overflowing number is rejected through ec. Leading spaces and a plus sign also fail.
  if (ec != std::errc() || ptr != end || text.empty()) {
    return std::nullopt;
  }
  return number;
}

std::optional<double> parseReal(std::string_view text) {
  std::string normal(text);
  // from_chars accepts just a point, so "12,5" is read as 12.5. With both marks, "1,234.5" becomes
  // "1.234.5", stops at the second point and yields nothing.
  for (char& c : normal) {
    if (c == ',') {
      c = '.';
    }
  }
  double number = 0;
  const char* end = normal.data() + normal.size();
  const auto [ptr, ec] = std::from_chars(normal.data(), end, number);
  if (ec != std::errc() || ptr != end || normal.empty()) {
    return std::nullopt;
  }
  return number;
}

std::optional<bool> parseBoolean(std::string_view text) {
  if (platform::equalsIgnoreCase(text, "true") || text == "1") {
    return true;
  }
  if (platform::equalsIgnoreCase(text, "false") || text == "0") {
    return false;
  }
  return std::nullopt;
}

}  // namespace

// Date and DateTime cells are stored as a double like Real ones, so the field type is needed later
// to tell them apart.
Value valueFromText(FieldType type, std::string_view text) {
  switch (type) {
    case FieldType::Text:
      return std::string(text);
    case FieldType::Integer:
      if (const auto number = parseInteger(text)) {
        return *number;
      }
      return {};
    case FieldType::Real:
      if (const auto number = parseReal(text)) {
        return *number;
      }
      return {};
    case FieldType::Date:
    case FieldType::DateTime:
      if (const auto date = parseReferenceDate(text)) {
        return *date;
      }
      return {};
    case FieldType::Boolean:
      if (const auto flag = parseBoolean(text)) {
        return *flag;
      }
      return {};
  }
  return {};
}

namespace {

std::string dateTimeText(platform::DateTime value) {
  std::string text = platform::formatShortDate(value);
  const double fraction = value - std::floor(value);
  // The day fraction is rounded to whole seconds: 0.75 gives 64800, printed as " 18:00:00". The
  // hour has no leading zero.
  const long seconds = std::lround(fraction * 86400.0);
  // Zero seconds means no time part to show; a fraction that rounds up to 86400 is left out too,
  // as it would print as 24:00:00.
  if (seconds > 0 && seconds < 86400) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, " %ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    text += buffer;
  }
  return text;
}

std::string realText(double value) {
  char buffer[64];
  // Fifteen significant digits hide binary noise and drop trailing zeros, so 0.1 + 0.2 reads "0.3"
  // and 2.50 reads "2.5". Lookups on a Real field must use this form.
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

}  // namespace

// Per-field hash indexes from a cell's text to its rows, built on first use.
struct MemTable::Indexes {
  using RowList = std::vector<std::size_t>;
  using Index = std::unordered_map<std::string, RowList, TextHash, std::equal_to<>>;
  // Guards byField, because const lookups from several threads may build or search an index at the
  // same time.
  std::mutex mutex;
  std::unordered_map<int, Index> byField;
};

MemTable::MemTable() : indexes_(std::make_unique<Indexes>()) {}

MemTable::MemTable(std::string name)
    : name_(std::move(name)), indexes_(std::make_unique<Indexes>()) {}

// The destructor and moves are defined here because unique_ptr needs the complete Indexes type. A
// moved-from table has a null indexes_, which findRows and dropIndexes check for.
MemTable::~MemTable() = default;
MemTable::MemTable(MemTable&& other) noexcept = default;
MemTable& MemTable::operator=(MemTable&& other) noexcept = default;

void MemTable::addField(std::string name, FieldType type, int size) {
  // Existing rows were sized for the old field count, so they go before the field list grows.
  rows_.clear();
  dropIndexes();
  // Runs before name is moved from below. emplace keeps the first entry, so a repeated name leaves
  // the later column reachable by index alone.
  fieldByUpperName_.emplace(platform::toUpperText(name), static_cast<int>(fields_.size()));
  fields_.push_back(FieldDef{std::move(name), type, size});
}

int MemTable::fieldIndex(std::string_view field) const {
  const auto found = fieldByUpperName_.find(platform::toUpperText(field));
  return found == fieldByUpperName_.end() ? -1 : found->second;
}

void MemTable::clear() {
  rows_.clear();
  dropIndexes();
}

std::size_t MemTable::appendRow() {
  dropIndexes();
  // Creates one default Value per field, and a default Value is null.
  rows_.emplace_back(fields_.size());
  return rows_.size() - 1;
}

void MemTable::setText(std::size_t row, std::string_view field, std::string_view text) {
  setText(row, fieldIndex(field), text);
}

void MemTable::setText(std::size_t row, int field, std::string_view text) {
  if (field < 0 || static_cast<std::size_t>(field) >= fields_.size() || row >= rows_.size()) {
    return;
  }
  // With the flag off, an empty text stays an empty string in a Text field, where a lookup for
  // empty text can find it.
  if (text.empty() && emptyAsNull_) {
    setValue(row, field, Value{});
    return;
  }
  setValue(row, field, valueFromText(fields_[static_cast<std::size_t>(field)].type, text));
}

// The value's type is not checked against the field; readers go by the alternative the cell holds.
void MemTable::setValue(std::size_t row, int field, Value value) {
  if (field < 0 || static_cast<std::size_t>(field) >= fields_.size() || row >= rows_.size()) {
    return;
  }
  dropIndexes();
  rows_[row][static_cast<std::size_t>(field)] = std::move(value);
}

std::size_t MemTable::insertRow(std::vector<Value> values) {
  // Keeps each row as wide as the field list: missing values become null and surplus ones are cut
  // off.
  values.resize(fields_.size());
  dropIndexes();
  rows_.push_back(std::move(values));
  return rows_.size() - 1;
}

const Value& MemTable::value(std::size_t row, int field) const {
  if (field < 0 || static_cast<std::size_t>(field) >= fields_.size() || row >= rows_.size()) {
    return kNull;
  }
  return rows_[row][static_cast<std::size_t>(field)];
}

bool MemTable::isNull(std::size_t row, int field) const {
  return std::holds_alternative<std::monostate>(value(row, field));
}

std::string MemTable::text(std::size_t row, int field) const {
  const Value& cell = value(row, field);
  if (const auto* text = std::get_if<std::string>(&cell)) {
    return *text;
  }
  if (const auto* number = std::get_if<long long>(&cell)) {
    return std::to_string(*number);
  }
  if (const auto* real = std::get_if<double>(&cell)) {
    // Indexing fields_ needs no check here: a bad position gave kNull, which holds no double.
    const FieldType type = fields_[static_cast<std::size_t>(field)].type;
    const bool isDate = type == FieldType::Date || type == FieldType::DateTime;
    return isDate ? dateTimeText(*real) : realText(*real);
  }
  if (const auto* flag = std::get_if<bool>(&cell)) {
    return *flag ? "True" : "False";
  }
  return {};
}

std::string MemTable::text(std::size_t row, std::string_view field) const {
  return text(row, fieldIndex(field));
}

// A whole number counts as days, text is parsed as a date, and null or Boolean cells give nothing.
std::optional<platform::DateTime> MemTable::dateTime(std::size_t row, int field) const {
  const Value& cell = value(row, field);
  if (const auto* real = std::get_if<double>(&cell)) {
    return *real;
  }
  if (const auto* number = std::get_if<long long>(&cell)) {
    return static_cast<double>(*number);
  }
  if (const auto* text = std::get_if<std::string>(&cell)) {
    return parseReferenceDate(*text);
  }
  return std::nullopt;
}

std::optional<long long> MemTable::integer(std::size_t row, int field) const {
  const Value& cell = value(row, field);
  if (const auto* number = std::get_if<long long>(&cell)) {
    return *number;
  }
  if (const auto* flag = std::get_if<bool>(&cell)) {
    return *flag ? 1 : 0;
  }
  if (const auto* real = std::get_if<double>(&cell)) {
    // The cast drops the fraction, so 2.9 gives 2 and -2.9 gives -2.
    return static_cast<long long>(*real);
  }
  if (const auto* text = std::get_if<std::string>(&cell)) {
    return parseInteger(*text);
  }
  return std::nullopt;
}

// The value must be in the form text() produces: an Integer cell set from "007" is found by "7".
// The returned span points into the index and is valid until the table next changes.
std::span<const std::size_t> MemTable::findRows(std::string_view field,
                                                std::string_view value) const {
  const int column = fieldIndex(field);
  if (column < 0 || !indexes_) {
    return {};
  }
  const std::lock_guard lock(indexes_->mutex);
  // try_emplace tells a first lookup, which must fill the new index, from a later one, which uses
  // it as it is.
  auto [slot, inserted] = indexes_->byField.try_emplace(column);
  Indexes::Index& index = slot->second;
  if (inserted) {
    index.reserve(rows_.size());
    for (std::size_t row = 0; row < rows_.size(); ++row) {
      // text() gives an empty string for null, so without this test a search for empty text would
      // match null cells.
      if (!isNull(row, column)) {
        index[text(row, column)].push_back(row);
      }
    }
  }
  const auto found = index.find(value);
  if (found == index.end()) {
    return {};
  }
  // The span can be used after the lock is released, because a finished row list is not altered
  // until the indexes are dropped.
  return found->second;
}

std::optional<std::size_t> MemTable::findRow(std::string_view field, std::string_view value) const {
  const auto rows = findRows(field, value);
  if (rows.empty()) {
    return std::nullopt;
  }
  return rows.front();
}

std::optional<MemRow> MemTable::find(std::string_view field, std::string_view value) const {
  if (const auto found = findRow(field, value)) {
    // The view keeps a pointer to this table and a row number, so it must not outlive the table.
    return MemRow(*this, *found);
  }
  return std::nullopt;
}

// The first pair narrows the rows through its index and the remaining pairs are compared row by
// row, so the most selective pair belongs first. With no pairs, the first row matches if there is
// one.
std::optional<std::size_t> MemTable::findRow(
    std::span<const std::pair<std::string_view, std::string_view>> keys) const {
  if (keys.empty()) {
    return rows_.empty() ? std::nullopt : std::optional<std::size_t>(0);
  }
  for (const std::size_t row : findRows(keys.front().first, keys.front().second)) {
    bool all = true;
    for (const auto& [field, value] : keys.subspan(1)) {
      const int column = fieldIndex(field);
      if (column < 0 || isNull(row, column) || text(row, column) != value) {
        all = false;
        break;
      }
    }
    if (all) {
      return row;
    }
  }
  return std::nullopt;
}

void MemTable::setPrimaryIndex(std::string indexName, std::string_view field) {
  primaryIndexName_ = std::move(indexName);
  primaryIndexField_ = std::string(field);
  // Called for its side effect of building the index; a later change drops it and the next lookup
  // rebuilds it. Uniqueness is not enforced.
  findRows(field, {});
}

// Frees the row lists, which ends the spans handed out by findRows. Takes no lock, since changes
// must run alone.
void MemTable::dropIndexes() {
  if (!indexes_) {
    indexes_ = std::make_unique<Indexes>();
    return;
  }
  indexes_->byField.clear();
}

std::string MemRow::text(std::string_view field) const {
  return table_->text(index_, field);
}

bool MemRow::isNull(std::string_view field) const {
  // An unknown name becomes -1, which value() answers with null.
  return table_->isNull(index_, table_->fieldIndex(field));
}

std::optional<platform::DateTime> MemRow::dateTime(std::string_view field) const {
  return table_->dateTime(index_, table_->fieldIndex(field));
}

std::optional<long long> MemRow::integer(std::string_view field) const {
  return table_->integer(index_, table_->fieldIndex(field));
}

}  // namespace flk::nsi
