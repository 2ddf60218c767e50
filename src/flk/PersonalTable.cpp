/*
 * Turns a personal-data file into a table of texts with an index by ID. LoadPersonalTable first
 * tries to read record by record and falls back to the whole document. Either way addChildren
 * passes the root's children to a PersonList, which skips the header, converts each person with
 * personValues and stores the result with append. A value that does not convert throws, and
 * PersonList::add then drops that one person.
 */
#include "flk/PersonalTable.h"

#include <array>
#include <stdexcept>

#include "flk/CheckDocFunctions.h"
#include "platform/DateTime.h"
#include "xml/RecordFile.h"
#include "xml/Xml.h"

namespace flk::logic {
namespace {

constexpr std::array<const char*, 6> kTextColumns = {"FAM", "IM", "OT", "FAM_P", "IM_P", "OT_P"};
// DOCDATE is copied as plain text, unlike DR and DR_P, so an unreadable value there does not drop
// the person.
constexpr std::array<const char*, 5> kDocumentColumns = {"DOCSER", "DOCNUM", "DOCDATE", "DOCORG",
                                                         "SNILS"};
constexpr std::array<const char*, 3> kIntegerColumns = {"W", "W_P", "DOCTYPE"};
constexpr std::array<const char*, 2> kDateColumns = {"DR", "DR_P"};

// The date of an element as "yyyy-mm-dd"; empty when the element has no text.
std::string dateValue(xml::Node person, const char* name) {
  const std::string text = xml::readString(person, name);
  if (text.empty()) {
    return {};
  }
  const auto date = platform::parseIsoDate(text);
  if (!date) {
    throw std::invalid_argument("date");
  }
  return platform::formatIsoDate(*date);
}

std::string integerValue(xml::Node person, const char* name) {
  const xml::Node node = person.child(name);
  // An absent element counts as 0, but one that is present and blank leaves no digits and throws
  // below.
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
  // The limit of nine digits keeps the value inside a 32-bit long, so std::stol cannot overflow.
  if (digits.empty() || !IsDigitsOnly(digits) || digits.size() > 9) {
    throw std::invalid_argument("integer");
  }
  // Going through a number gives one spelling: " 007 " becomes "7".
  return std::to_string(std::stol(text));
}

std::unordered_map<std::string, std::string> personValues(xml::Node person) {
  std::unordered_map<std::string, std::string> values;
  values["ID"] = xml::readString(person, "ID_PAC");
  for (const char* column : kTextColumns) {
    values[column] = xml::readString(person, column);
  }
  for (const char* column : kDateColumns) {
    values[column] = dateValue(person, column);
  }
  for (const char* column : kDocumentColumns) {
    values[column] = xml::readString(person, column);
  }
  for (const char* column : kIntegerColumns) {
    values[column] = integerValue(person, column);
  }
  std::string dost;
  // Elements holding 1 and 3 give "1;3;", the form that LoadPatientInfo takes apart again.
  for (const xml::Node code : person.children("DOST")) {
    dost += xml::text(code) + ";";
  }
  values["DOST"] = dost;
  return values;
}

}  // namespace

PersonalTable::PersonalTable()
    : table_({"ID", "FAM", "IM", "OT", "DR", "FAM_P", "IM_P", "OT_P", "DR_P", "DOST", "DOCSER",
              "DOCNUM", "DOCDATE", "DOCORG", "SNILS", "W", "W_P", "DOCTYPE"}) {}

std::size_t PersonalTable::append(const std::unordered_map<std::string, std::string>& values) {
  const std::size_t row = table_.appendRow();
  for (const auto& [column, value] : values) {
    table_.set(row, column, value);
  }
  // emplace leaves an existing entry alone, so a repeated ID adds a row while find goes on giving
  // the earlier one.
  byId_.emplace(table_.get(row, "ID"), row);
  return row;
}

std::optional<std::size_t> PersonalTable::find(const std::string& id) const {
  const auto found = byId_.find(id);
  if (found == byId_.end()) {
    return std::nullopt;
  }
  return found->second;
}

namespace {

// Every root child but the first (the header) is a person.
class PersonList {
 public:
  void add(PersonalTable& table, xml::Node child) {
    // The count runs across calls, so the header is skipped once even when the head and the
    // records arrive as separate documents.
    if (seen_++ == 0) {
      return;
    }
    try {
      // personValues finishes before append starts, so a failed conversion leaves no half-filled
      // row.
      table.append(personValues(child));
    } catch (const std::exception&) {
      // A person whose data do not convert is left out; the main file's check reports the
      // identifier as absent.
    }
  }

 private:
  std::size_t seen_ = 0;
};

void addChildren(PersonalTable& table, PersonList& list, const xml::Document& document) {
  for (const xml::Node child : xml::containers(xml::rootElement(document))) {
    list.add(table, child);
  }
}

}  // namespace

PersonalTable LoadPersonalTable(const std::filesystem::path& fileName) {
  if (fileName.empty()) {
    return {};
  }
  // Read person by person when the file has the plain shape, whole otherwise.
  xml::RecordFile records;
  if (records.open(fileName, "PERS")) {
    PersonalTable table;
    PersonList list;
    addChildren(table, list, records.head());
    // On a false result the rows gathered so far go out of scope, and the file is read again from
    // the start.
    if (records.forEachRecord([&](const xml::Document& record) {
          addChildren(table, list, record);
          return true;
        })) {
      return table;
    }
  }
  const xml::LoadResult loaded = xml::loadDocument(fileName);
  PersonalTable table;
  // A new list, because the header comes first again in the whole document and the count must
  // start at zero.
  PersonList list;
  if (loaded.document) {
    addChildren(table, list, *loaded.document);
  }
  return table;
}

}  // namespace flk::logic
