/*
 * Holds persons in a compact table and fills it from a personal-data file. An append adds the
 * row's cells to one text block, notes where they end and enters the row in a hash index that find
 * probes; the index reads identifiers back from the text, so the text must be in place first.
 * Loading turns each PERS element into cells, converts dates and numbers, and drops a person whose
 * conversion throws. It goes record by record where the file allows and otherwise takes the whole
 * document.
 */
#include "logic/PersonalTable.h"

#include <cstdlib>
#include <functional>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "logic/CheckDocFunctions.h"
#include "platform/DateTime.h"
#include "platform/TextEncoding.h"
#include "xml/RecordFile.h"
#include "xml/Xml.h"

namespace flk::logic {
namespace {

// Each column's name and the child element of PERS that fills it, in the order of PersonColumn.
struct ColumnName {
  std::string_view column;
  std::string_view element;
};
// columnNamed and personValues use the position here as the PersonColumn value, so an entry out of
// order would put text in the wrong column. Only ID differs in name from its element, ID_PAC.
constexpr std::array<ColumnName, kPersonColumnCount> kColumnNames = {{
    {"ID", "ID_PAC"},
    {"FAM", "FAM"},
    {"IM", "IM"},
    {"OT", "OT"},
    {"DR", "DR"},
    {"FAM_P", "FAM_P"},
    {"IM_P", "IM_P"},
    {"OT_P", "OT_P"},
    {"DR_P", "DR_P"},
    {"DOST", "DOST"},
    {"DOCSER", "DOCSER"},
    {"DOCNUM", "DOCNUM"},
    {"DOCDATE", "DOCDATE"},
    {"DOCORG", "DOCORG"},
    {"SNILS", "SNILS"},
    {"W", "W"},
    {"W_P", "W_P"},
    {"DOCTYPE", "DOCTYPE"},
}};

std::optional<PersonColumn> columnNamed(std::string_view name) {
  for (std::size_t i = 0; i < kColumnNames.size(); ++i) {
    if (platform::equalsIgnoreCase(kColumnNames[i].column, name)) {
      return static_cast<PersonColumn>(i);
    }
  }
  return std::nullopt;
}

std::size_t hashOf(std::string_view id) {
  return std::hash<std::string_view>{}(id);
}

}  // namespace

std::size_t PersonalTable::append(const PersonValues& values) {
  const std::size_t start = text_.size();
  std::size_t length = 0;
  for (const std::string& value : values) {
    length += value.size();
  }
  // Cell ends are 32-bit offsets from the row's start. Checking the sum before anything is stored
  // leaves the table unchanged when this throws.
  if (length > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("person too long");
  }
  starts_.push_back(start);
  for (const std::string& value : values) {
    text_ += value;
    // Cells "12", "Ab" and "" in a row's first three columns give the ends 2, 4 and 4; an empty
    // cell repeats the end before it.
    ends_.push_back(static_cast<std::uint32_t>(text_.size() - start));
  }
  const std::size_t row = rows_++;
  // Comes last, since index reads the new row's identifier back through get.
  index(row);
  return row;
}

std::size_t PersonalTable::append(const std::unordered_map<std::string, std::string>& values) {
  PersonValues cells;
  // Columns the map does not name stay empty.
  for (const auto& [name, value] : values) {
    if (const auto column = columnNamed(name)) {
      cells[static_cast<std::size_t>(*column)] = value;
    }
  }
  return append(cells);
}

// The first cell begins at the row's start, every other one where its neighbour ends. The row
// number is not checked, and the view points into text_, so a later append may leave it dangling.
std::string_view PersonalTable::get(std::size_t row, PersonColumn column) const {
  const auto at = static_cast<std::size_t>(column);
  const std::uint32_t* ends = &ends_[row * kPersonColumnCount];
  const std::uint32_t begin = at == 0 ? 0 : ends[at - 1];
  return std::string_view(text_).substr(starts_[row] + begin, ends[at] - begin);
}

int PersonalTable::number(std::size_t row, PersonColumn column) const {
  const std::string text(get(row, column));
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // For "12a" strtol stops at the "a", short of the terminator, and the result is 0; for an empty
  // cell it reads nothing, which gives 0 too.
  return (end == text.c_str() || *end != '\0') ? 0 : static_cast<int>(value);
}

std::string_view PersonalTable::get(std::size_t row, std::string_view column) const {
  const auto at = columnNamed(column);
  return at ? get(row, *at) : std::string_view();
}

void PersonalTable::reserve(std::size_t persons, std::size_t textBytes) {
  text_.reserve(textBytes);
  starts_.reserve(persons);
  ends_.reserve(persons * kPersonColumnCount);
  // Slot counts start at 64 and double, because the masks need a power of two: 100 persons ask for
  // 200 slots and get 256.
  std::size_t slots = 64;
  while (slots < persons * 2) {
    slots *= 2;
  }
  if (slots > slots_.size()) {
    grow(slots);
  }
}

void PersonalTable::index(std::size_t row) {
  // At least half the slots stay free, so a probe meets a free one and ends. With 64 slots the
  // 33rd identifier makes 66 > 64 and doubles them.
  if ((indexed_ + 1) * 2 > slots_.size()) {
    grow(slots_.empty() ? 64 : slots_.size() * 2);
  }
  const std::string_view id = get(row, PersonColumn::ID);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hashOf(id) & mask;; slot = (slot + 1) & mask) {
    if (slots_[slot] == 0) {
      slots_[slot] = static_cast<std::uint32_t>(row + 1);
      ++indexed_;
      return;
    }
    // A repeated identifier keeps its first row in the index; the later row can be reached by its
    // number only.
    if (get(slots_[slot] - 1, PersonColumn::ID) == id) {
      return;
    }
  }
}

void PersonalTable::grow(std::size_t slots) {
  if (rows_ >= std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("too many persons");
  }
  // A wider mask changes where a hash lands, so the entries are all placed again. Their
  // identifiers are already distinct, so looking for a free slot is enough.
  std::vector<std::uint32_t> old = std::move(slots_);
  slots_.assign(slots, 0);
  const std::size_t mask = slots_.size() - 1;
  for (const std::uint32_t entry : old) {
    if (entry == 0) {
      continue;
    }
    std::size_t slot = hashOf(get(entry - 1, PersonColumn::ID)) & mask;
    while (slots_[slot] != 0) {
      slot = (slot + 1) & mask;
    }
    slots_[slot] = entry;
  }
}

std::optional<std::size_t> PersonalTable::find(std::string_view id) const {
  // Without slots the mask would wrap round to the largest number and the probe would read outside
  // the vector.
  if (slots_.empty()) {
    return std::nullopt;
  }
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hashOf(id) & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
    if (get(slots_[slot] - 1, PersonColumn::ID) == id) {
      return slots_[slot] - 1;
    }
  }
  return std::nullopt;
}

namespace {

// The date as "yyyy-mm-dd"; empty for no text.
std::string dateValue(const std::string& text) {
  if (text.empty()) {
    return {};
  }
  const auto date = platform::parseIsoDate(text);
  if (!date) {
    // Caught in PersonList::add, which then leaves out the whole person.
    throw std::invalid_argument("date");
  }
  return platform::formatIsoDate(*date);
}

// The number of a present element, "0" for an absent one.
std::string integerValue(xml::Node node) {
  if (!node) {
    return "0";
  }
  std::string text = xml::text(node);
  const auto first = text.find_first_not_of(' ');
  text = first == std::string::npos ? std::string() : text.substr(first);
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
  }
  const bool negative = !text.empty() && text.front() == '-';
  const std::string digits = negative ? text.substr(1) : text;
  // Nine digits at most, so that stol cannot overflow even where long has 32 bits.
  if (digits.empty() || !IsDigitsOnly(digits) || digits.size() > 9) {
    throw std::invalid_argument("integer");
  }
  return std::to_string(std::stol(text));
}

// The person's cells from one pass over its children: the first element of each name counts,
// every DOST adds its code.
PersonValues personValues(xml::Node person) {
  std::array<xml::Node, kPersonColumnCount> first;
  std::string dost;
  for (xml::Node child = person.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) {
      continue;
    }
    const std::string_view name = child.name();
    for (std::size_t at = 0; at < kPersonColumnCount; ++at) {
      if (kColumnNames[at].element != name) {
        continue;
      }
      if (static_cast<PersonColumn>(at) == PersonColumn::DOST) {
        dost += xml::text(child) + ";";
      } else if (!first[at]) {
        first[at] = child;
      }
      break;
    }
  }
  PersonValues values;
  for (std::size_t at = 0; at < kPersonColumnCount; ++at) {
    values[at] = first[at] ? xml::text(first[at]) : std::string();
  }
  const auto cell = [&](PersonColumn column) -> std::string& {
    return values[static_cast<std::size_t>(column)];
  };
  cell(PersonColumn::DR) = dateValue(cell(PersonColumn::DR));
  cell(PersonColumn::DR_P) = dateValue(cell(PersonColumn::DR_P));
  for (const PersonColumn column : {PersonColumn::W, PersonColumn::W_P, PersonColumn::DOCTYPE}) {
    // Taken from the element again, since the cell's empty text cannot tell an absent element from
    // an empty one.
    cell(column) = integerValue(first[static_cast<std::size_t>(column)]);
  }
  cell(PersonColumn::DOST) = std::move(dost);
  return values;
}

// Every root child but the first (the header) is a person.
class PersonList {
 public:
  void add(PersonalTable& table, xml::Node child) {
    if (seen_++ == 0) {
      return;
    }
    try {
      table.append(personValues(child));
    } catch (const std::exception&) {
      // A person whose data do not convert is left out; the main file's check reports the
      // identifier as absent.
    }
  }

 private:
  // Counts on across calls, so one list must serve the head and all records of a reading; a new
  // list would take its first child for the header.
  std::size_t seen_ = 0;
};

void addChildren(PersonalTable& table, PersonList& list, const xml::Document& document) {
  for (xml::Node child = xml::rootElement(document).first_child(); child;
       child = child.next_sibling()) {
    if (child.type() == pugi::node_element) {
      list.add(table, child);
    }
  }
}

}  // namespace

PersonalTable LoadPersonalTable(const std::filesystem::path& fileName, std::stop_token stop) {
  if (fileName.empty()) {
    return {};
  }
  // Read person by person when the file has the plain shape, whole otherwise.
  xml::RecordFile records;
  if (records.open(fileName, "PERS")) {
    PersonalTable table;
    std::error_code error;
    // A failed size query only means that no text room is reserved; a file of 3,000,000 bytes gets
    // 2,000,000.
    const std::uintmax_t fileSize = std::filesystem::file_size(fileName, error);
    // The cells take about a third of the file's bytes (the rest is markup), twice that once
    // Cyrillic letters are UTF-8: two thirds leave room without a copy as the table grows.
    table.reserve(records.recordCount(), error ? 0 : static_cast<std::size_t>(fileSize / 3 * 2));
    PersonList list;
    // The head goes before the records, so that the header is the child the list skips.
    addChildren(table, list, records.head());
    if (records.forEachRecord([&](const xml::Document& record) {
          addChildren(table, list, record);
          return !stop.stop_requested();
        }) ||
        stop.stop_requested()) {
      return table;
    }
  }
  // Also reached when reading by record fails without a stop request; the new table and list keep
  // persons already read from being entered twice.
  const xml::LoadResult loaded = xml::loadDocument(fileName);
  PersonalTable table;
  PersonList list;
  if (loaded.document) {
    addChildren(table, list, *loaded.document);
  }
  return table;
}

}  // namespace flk::logic
