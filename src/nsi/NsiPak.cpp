/*
 * Holds the reference books by name and answers whether a code belongs to one. The loading
 * constructor stores the two derived books, then each book of the file table, then the regional
 * ones, all through setBook, so a later book replaces an earlier one of the same name. Queries
 * find the book first, then the entry, and isCodeInNsi also tests the date where the book calls
 * for it.
 */
#include "nsi/NsiPak.h"

#include "nsi/BookFileTable.h"
#include "nsi/DerivedBooks.h"
#include "nsi/LocalDatabase.h"
#include "nsi/RegionalBooks.h"

namespace flk::nsi {

namespace {

// Accepts the letter plus exactly three digits within the range: for 'V', 1 to 27, "V027" passes
// while "V028" and "V27" do not.
bool isNumberedBook(std::string_view name, char letter, int first, int last) {
  if (name.size() != 4 || name[0] != letter) {
    return false;
  }
  int number = 0;
  for (const char c : name.substr(1)) {
    if (c < '0' || c > '9') {
      return false;
    }
    number = number * 10 + (c - '0');
  }
  return number >= first && number <= last;
}

// The derived book from its query; a failing query leaves the book empty, as a book without file.
TNsi derivedBook(const std::string& name, MemTable (*query)(const LocalDatabase&),
                 const LocalDatabase& database) {
  try {
    return TNsi::Create(name, query(database));
  } catch (const SqlError&) {
    // The empty book still carries its name, so membership queries return false instead of
    // throwing NsiNotInitialised.
    return TNsi(name);
  }
}

}  // namespace

bool isDateCheckedBook(std::string_view name) {
  // "V001_M" is listed separately because its length fails the numbered test.
  return name == "V001_M" || name == "M001" || name == "F003" || name.starts_with('T') ||
         isNumberedBook(name, 'V', 1, 27) || isNumberedBook(name, 'N', 1, 21);
}

TNsiPak::TNsiPak() : dateCheck_(platform::now()) {}

TNsiPak::TNsiPak(TCallbLoadNsi aCallbackLoad, TNsiSet /*aNsiSet*/,
                 const std::filesystem::path& nsiFolder, const LocalDatabase& database)
    : onLoadCallback_(std::move(aCallbackLoad)), dateCheck_(platform::now()) {
  setBook(derivedBook("T023", queryT023, database));
  setBook(derivedBook("T024", queryT024, database));
  const auto books = BookFileTable();
  const int total = static_cast<int>(books.size());
  int running = 0;
  for (const BookFileRow& row : books) {
    ++running;
    // Called before the book is read, so the receiver sees just the books stored so far. The total
    // counts file table rows, not derived or regional books.
    if (onLoadCallback_) {
      onLoadCallback_(*this, std::string(row.Book), running, total);
    }
    setBook(TNsi::Create(std::string(row.Book), nsiFolder));
  }
  for (TNsi& book : loadRegionalBooks(nsiFolder)) {
    setBook(std::move(book));
  }
  if (onLoadCallback_) {
    onLoadCallback_(*this, std::string(), 0, 30);
  }
}

bool TNsiPak::isCodeInNsi(std::string_view aNSI, std::string_view Val) const {
  return isCodeInNsi(aNSI, Val, dateCheck_);
}

bool TNsiPak::isCodeInNsi(std::string_view aNSI, std::string_view Val,
                          platform::DateTime date) const {
  const TNsi* found = book(aNSI);
  if (!found) {
    throw NsiNotInitialised("НСИ " + std::string(aNSI) + " не инициирована");
  }
  const PNsiRecord entry = found->GetRec(Val);
  if (!entry) {
    return false;
  }
  // For a book that is not date-checked, the presence of the code is enough and its periods are
  // ignored.
  return !isDateCheckedBook(aNSI) || IsDateInPeriods(*entry, date);
}

// Does not look at dates. The pointer belongs to the book and dangles once that book is replaced.
PNsiRecord TNsiPak::GetNSIRec(std::string_view aNSI, std::string_view Val) const {
  const TNsi* found = book(aNSI);
  return found ? found->GetRec(Val) : nullptr;
}

void TNsiPak::ReloadK008(const MemTable& AK008) {
  books_.erase(std::string("K008"));
  setBook(TNsi::Create("K008", AK008));
}

const TNsi* TNsiPak::book(std::string_view name) const {
  const auto found = books_.find(name);
  return found == books_.end() ? nullptr : &found->second;
}

void TNsiPak::setBook(TNsi book) {
  // The name is copied first because the book that owns it is moved in the next call.
  std::string name = book.name();
  books_.insert_or_assign(std::move(name), std::move(book));
}

}  // namespace flk::nsi
