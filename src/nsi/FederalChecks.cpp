/*
 * Reads the rows of the two check-list books into FederalCheck records and finds them by
 * identifier. Both load and fromTables pass their tables to addTable, which keeps the records in
 * checks_ and the position of each in byId_. Q015 goes in before Q016, so a Q016 record replaces a
 * Q015 record of the same identifier.
 */
#include "nsi/FederalChecks.h"

#include <exception>

#include "nsi/OptionalBooks.h"
#include "nsi/ReferenceFiles.h"

namespace flk::nsi {
namespace {

// DESC_TEST of a check that has no description of its own.
constexpr std::string_view kNoTitle = "Не предусмотрено";

std::string referenceOf(const MemRow& row) {
  std::string reference = row.text("NSI_OBJ");
  const std::string field = row.text("NSI_EL");
  if (!reference.empty() && !field.empty()) {
    reference += "." + field;
  }
  return reference;
}

FederalCheck checkOf(const MemRow& row, std::string_view book) {
  FederalCheck check;
  check.id = row.text("ID_TEST");
  check.book = book;
  check.element = row.text("ID_EL");
  check.title = row.text("DESC_TEST");
  // The placeholder is cleared so that description() starts with the first real part instead.
  if (check.title == kNoTitle) {
    check.title.clear();
  }
  check.condition = row.text("USL_TEST");
  check.value = row.text("VAL_EL");
  check.reference = referenceOf(row);
  check.comment = row.text("COMMENT");
  check.from = row.dateTime("DATEBEG");
  check.to = row.dateTime("DATEEND");
  return check;
}

// The separator is added only when the text already holds something, so an empty title leaves no
// leading "; ".
void appendPart(std::string& text, std::string_view label, const std::string& part) {
  if (part.empty()) {
    return;
  }
  if (!text.empty()) {
    text += "; ";
  }
  text.append(label).append(part);
}

}  // namespace

// Without a dot, find gives npos and the whole identifier is the group. The view points into id,
// so it lasts only while this check lives unchanged.
std::string_view FederalCheck::group() const {
  return std::string_view(id).substr(0, id.find('.'));
}

// Both ends count and a missing bound is open: a check in force from day 10 to day 20 matches the
// period 20 to 25, but not 21 to 25.
bool FederalCheck::inForce(platform::DateTime first, platform::DateTime last) const {
  return (!from || *from <= last) && (!to || *to >= first);
}

std::string FederalCheck::description() const {
  std::string text = title;
  appendPart(text, "элемент ", element);
  appendPart(text, "условие: ", condition);
  appendPart(text, "значение: ", value);
  appendPart(text, "справочник ", reference);
  appendPart(text, "", comment);
  return text;
}

FederalCheckList FederalCheckList::fromTables(const MemTable* q015, const MemTable* q016) {
  FederalCheckList list;
  if (q015 != nullptr) {
    list.addTable(*q015, kCheckListBooks[0]);
  }
  if (q016 != nullptr) {
    list.addTable(*q016, kCheckListBooks[1]);
  }
  return list;
}

FederalCheckList FederalCheckList::load(const std::filesystem::path& nsiFolder,
                                        const ShowMessage& showMessage) {
  FederalCheckList list;
  for (const std::string_view book : kCheckListBooks) {
    // The try stands inside the loop so that a failure in Q015 still lets Q016 load.
    try {
      if (const auto table = loadCheckListTable(nsiFolder, book)) {
        list.addTable(*table, book);
      }
    } catch (const std::exception& failure) {
      if (showMessage) {
        showMessage("Ошибка", failure.what());
      }
    }
  }
  return list;
}

void FederalCheckList::addTable(const MemTable& table, std::string_view book) {
  for (std::size_t index = 0; index < table.rowCount(); ++index) {
    FederalCheck check = checkOf(table.row(index), book);
    if (check.id.empty()) {
      continue;
    }
    // The position offered is the one push_back will fill: with 5 records stored, a new identifier
    // gets 5. A repeated identifier keeps its old position and the later record overwrites the
    // earlier one there.
    const auto [found, added] = byId_.try_emplace(check.id, checks_.size());
    if (added) {
      checks_.push_back(std::move(check));
    } else {
      checks_[found->second] = std::move(check);
    }
  }
}

// The pointer leads into checks_, so it does not outlive the list.
const FederalCheck* FederalCheckList::find(std::string_view id) const {
  const auto found = byId_.find(std::string(id));
  return found == byId_.end() ? nullptr : &checks_[found->second];
}

std::string FederalCheckList::describe(std::string_view code) const {
  const FederalCheck* check = find(code);
  return check == nullptr ? std::string() : check->description();
}

std::optional<MemTable> loadCheckListTable(const std::filesystem::path& nsiFolder,
                                           std::string_view book) {
  const std::string mask = bookNameMask(book);
  if (!firstFileMatching(nsiFolder, mask)) {
    return std::nullopt;
  }
  MemTable table("tbl" + std::string(book));
  // The lists keep their own header versions; whatever the version, the records are elements.
  LoadTableFromXML(table, nsiFolder, mask, nullptr);
  return table;
}

}  // namespace flk::nsi
