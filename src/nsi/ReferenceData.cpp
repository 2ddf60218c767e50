/*
 * Fills the program's reference data from the nsi folder in a fixed order: licences, memory
 * tables, book tables, the book set, then the optional check lists. One ReferenceFolder and one
 * ReferenceCensus serve the whole run. The tables are read before the book set so that it can take
 * over documents they have parsed. A missing or entryless file is only tallied, and the loading is
 * refused at the end with the gaps listed together, whereas an exception before the check lists
 * ends it at once. Finished tables go into a map for lookup by name and are registered with the
 * SQL database.
 */
#include "nsi/ReferenceData.h"

#include <array>
#include <stdexcept>

#include "nsi/BookFileTable.h"
#include "nsi/LicenceReference.h"
#include "nsi/OptionalBooks.h"
#include "nsi/ReferenceCensus.h"
#include "nsi/ReferenceFolder.h"
#include "nsi/RegionalBooks.h"

namespace flk::nsi {

namespace {

// The reference memory tables the loading fills, with their file masks, in loading order.
struct MemTableSource {
  std::string_view name;
  std::string_view mask;
};
constexpr std::array<MemTableSource, 10> kMemTables{{
    {"tblF003", "F003-*.xml"},
    {"tblV004_D", "V004_D-*.xml"},
    {"tblV005", "V005-*.xml"},
    {"tblM001", "M001*.xml"},
    {"tblN007", "N007*.xml"},
    {"tblN008", "N008*.xml"},
    {"tblN009", "N009*.xml"},
    {"tblN010", "N010*.xml"},
    {"tblN011", "N011*.xml"},
    {"tblN012", "N012*.xml"},
}};

// Further tables the format reading looks up by name, read with the general form from the book's
// file; an empty mask means the file that the book-to-file table names.
constexpr std::array<MemTableSource, 26> kBookTables{{
    {"tblF002", ""},   {"tblF006", ""}, {"tblF008", ""},          {"tblF010", "F010*.xml"},
    {"tblF011", ""},   {"tblF014", ""}, {"tblK006", "K006*.xml"}, {"tblV001", ""},
    {"tblV001_M", ""}, {"tblV002", ""}, {"tblV006", ""},          {"tblV008", ""},
    {"tblV009", ""},   {"tblV010", ""}, {"tblV012", ""},          {"tblV014", ""},
    {"tblV015", ""},   {"tblV017", ""}, {"tblV018", ""},          {"tblV019", ""},
    {"tblV020", ""},   {"tblV021", ""}, {"tblV023", ""},          {"tblV024", ""},
    {"tblV025", ""},   {"tblV026", ""},
}};

// The bar maximum the start-up sets before the loading.
constexpr int kProgressMaximum = 21;

constexpr std::string_view kMissingCaption = "Отсутствуют справочники.";

// Cuts the prefix "tbl", so "tblF003" gives "F003". A name under three characters would make
// substr throw; the tables above hold none.
std::string_view shortName(std::string_view tableName) {
  return tableName.substr(3);
}

// "tblF010" keeps its own mask "F010*.xml", while "tblF002" has none and asks the book-to-file
// table for "F002".
std::string_view bookTableMask(const MemTableSource& source) {
  return source.mask.empty() ? bookFileName(shortName(source.name)) : source.mask;
}

void show(const ReferenceLoadUi& ui, std::string_view caption, std::string_view text) {
  if (ui.showMessage) {
    ui.showMessage(caption, text);
  }
}

// Says once which optional books are missing and what is not done without them.
void announceOptionalBooks(const ReferenceFolder& folder, const ReferenceLoadUi& ui) {
  if (!ui.notice) {
    return;
  }
  for (const OptionalBook& book : optionalBooks()) {
    if (!folder.firstMatching(bookNameMask(book.book))) {
      ui.notice(optionalBookAbsentText(book));
    }
  }
}

}  // namespace

ReferenceData::ReferenceData() = default;
ReferenceData::~ReferenceData() = default;

bool ReferenceData::LoadReferenceData(const std::filesystem::path& programFolder,
                                      const ReferenceLoadUi& ui) {
  const std::filesystem::path nsiFolder = programFolder / "nsi";
  const std::string missingText =
      "В папке " + nsiFolder.string() + " отсутсвуют необходимые справочники";
  // Checked before the ReferenceFolder is built, since its constructor lists the files straight
  // away.
  if (!std::filesystem::is_directory(nsiFolder)) {
    show(ui, kMissingCaption, missingText);
    return false;
  }
  ReferenceFolder folder(nsiFolder);
  ReferenceCensus census(folder);
  int position = 0;
  const auto advance = [&](std::string_view label) {
    if (ui.progress) {
      ui.progress(label, ++position, kProgressMaximum);
    }
  };
  try {
    if (ui.progress) {
      ui.progress("K008/V003", position, kProgressMaximum);
    }
    loadLicences(folder, census);
    for (const MemTableSource& source : kMemTables) {
      advance(shortName(source.name));
      // A missing file does not throw here, so the loop goes on and the census can collect further
      // gaps.
      loadRequiredTable(folder, source.name, source.mask, census, ui.showMessage);
    }
  } catch (const std::exception& failure) {
    // The file that failed; the closing message names only the folder.
    show(ui, "Ошибка", failure.what());
    show(ui, kMissingCaption, missingText);
    return false;
  }
  // A failure in this second stage gives one message that carries the exception's text, not the
  // pair of messages used above.
  try {
    for (const MemTableSource& source : kBookTables) {
      loadRequiredTable(folder, source.name, bookTableMask(source), census, ui.showMessage);
    }
    TCallbLoadNsi callback;
    if (ui.progress) {
      // The lambda holds its own copy of the progress function, so it does not depend on ui
      // outliving this call.
      callback = [progress = ui.progress](const TNsiPak&, const std::string& text, int at, int of) {
        progress(text, at, of);
      };
    }
    // The member is assigned only after the constructor succeeds; if it throws, nsiPak_ keeps its
    // former value.
    nsiPak_ = std::make_unique<TNsiPak>(std::move(callback), TNsiSet::nsReestr, folder, database_);
  } catch (const std::exception& failure) {
    // A book file that is there but unreadable would pass for a book without entries.
    show(ui, kMissingCaption, std::string("Не удалось прочитать справочник ") + failure.what());
    return false;
  }
  // Must follow the building of the book set, because countBooks uses nsiPak_ without a null
  // check.
  countBooks(census);
  if (!census.complete()) {
    show(ui, kMissingCaption, missingText + "\n" + census.gapsText());
    // After a refusal nsiPak() gives null again, but the tables already added stay in the map.
    nsiPak_.reset();
    return false;
  }
  announceOptionalBooks(folder, ui);
  // Runs after the verdict, so a check list that cannot be read no longer turns the result to
  // false.
  loadCheckLists(nsiFolder, ui.showMessage);
  return true;
}

void ReferenceData::loadLicences(ReferenceFolder& folder, ReferenceCensus& census) {
  // The two licence files are read together or not at all. If only one is there, require lists
  // just the absent one, and the one present is neither read nor reported.
  if (!folder.firstMatching(kLicenceKindsMask) || !folder.firstMatching(kLicencesMask)) {
    census.require(kLicenceKindsMask);
    census.require(kLicencesMask);
    return;
  }
  const LicenceTables licences = loadLicSprav(folder.path());
  registerLicenceTables(database_, licences);
  census.count(kLicenceKindsMask, licences.V003.rowCount());
  census.count(kLicencesMask, licences.K008.rowCount());
}

void ReferenceData::loadRequiredTable(ReferenceFolder& folder, std::string_view name,
                                      std::string_view mask, ReferenceCensus& census,
                                      const ShowMessage& showMessage) {
  // Leaving early also keeps the readers from reporting the gap themselves, which they would do by
  // a message or an exception depending on the table.
  if (!folder.firstMatching(mask)) {
    census.require(mask);
    return;
  }
  loadMemTable(folder, name, mask, showMessage);
  // loadMemTable has just stored the table, so the lookup result is used without a null check.
  census.count(mask, NSInm(name)->rowCount());
}

void ReferenceData::countBooks(ReferenceCensus& census) const {
  // A book the set does not hold counts as zero entries; the census then decides by the folder
  // whether its file is missing or entryless.
  const auto entries = [this](std::string_view name) {
    const TNsi* book = nsiPak_->book(name);
    return book == nullptr ? 0 : book->size();
  };
  for (const BookFileRow& row : BookFileTable()) {
    if (!row.File.empty()) {
      census.count(row.File, entries(row.Book));
    }
  }
  for (const std::string_view book : regionalBooks()) {
    if (!isOptionalBook(book)) {
      census.count(bookNameMask(book), entries(book));
    }
  }
}

// Uses a folder object of its own, so no parsed document passes to the book set and no census is
// kept.
void ReferenceData::LoadMemTableFromXml(const std::filesystem::path& nsiFolder,
                                        std::string_view name, std::string_view mask,
                                        const ShowMessage& showMessage) {
  ReferenceFolder folder(nsiFolder);
  loadMemTable(folder, name, mask, showMessage);
}

void ReferenceData::loadMemTable(ReferenceFolder& folder, std::string_view name,
                                 std::string_view mask, const ShowMessage& showMessage) {
  MemTable table{std::string(name)};
  if (name == "tblF003") {
    LoadTableF003FromXML(table, folder, mask);
  } else if (name == "tblM001") {
    LoadTableM001FromXML(table, folder, mask);
  } else {
    LoadTableFromXML(table, folder, mask, showMessage);
  }
  // Reached only when the reader did not throw, so a failed load leaves an earlier table of this
  // name in place.
  addTable(std::move(table));
}

void ReferenceData::loadCheckLists(const std::filesystem::path& nsiFolder,
                                   const ShowMessage& showMessage) {
  for (const std::string_view book : kCheckListBooks) {
    // The try block sits inside the loop so that one unreadable list does not keep the next from
    // loading.
    try {
      if (auto table = loadCheckListTable(nsiFolder, book)) {
        addTable(std::move(*table));
      }
    } catch (const std::exception& failure) {
      if (showMessage) {
        showMessage("Ошибка", failure.what());
      }
    }
  }
  // NSInm gives null for a list that was never added, so either argument may be null.
  federalChecks_ = FederalCheckList::fromTables(NSInm("tblQ015"), NSInm("tblQ016"));
}

// The pointer leads into a map node: adding other tables keeps it valid, while replacing this
// table changes the contents behind it.
const MemTable* ReferenceData::NSInm(std::string_view spravname) const {
  const auto found = tables_.find(spravname);
  return found == tables_.end() ? nullptr : &found->second;
}

void ReferenceData::addTable(MemTable table) {
  // Registration and the copy of the name both need the table intact, so they come before the move
  // into the map.
  database_.registerTable(table);
  std::string name = table.name();
  tables_.insert_or_assign(std::move(name), std::move(table));
}

void ReferenceData::ReloadK008(std::string_view codeMo) {
  if (!nsiPak_) {
    return;
  }
  try {
    nsiPak_->ReloadK008(queryLicences(database_, codeMo));
  } catch (const SqlError&) {
    // An SQL failure empties the book, so that rows of the organisation queried before do not stay
    // in it. Other exceptions reach the caller.
    nsiPak_->ReloadK008(MemTable());
  }
}

}  // namespace flk::nsi
