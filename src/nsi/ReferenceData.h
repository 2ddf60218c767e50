#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "nsi/FederalChecks.h"
#include "nsi/LocalDatabase.h"
#include "nsi/MemTable.h"
#include "nsi/NsiPak.h"
#include "nsi/ReferenceTableLoader.h"

namespace flk::nsi {

class ReferenceCensus;
class ReferenceFolder;

// What the loading shows: message boxes, and in window mode a progress label with its bar.
struct ReferenceLoadUi {
  ShowMessage showMessage;
  // Empty in console mode.
  std::function<void(std::string_view label, int position, int maximum)> progress;
  // A line said once at start-up: an optional book is missing and what is not done without it.
  std::function<void(std::string_view text)> notice;
};

// All reference data of the program: the named reference memory tables, the licence tables, the
// local SQL database over them and the book set. Loaded once at start-up; afterwards only the
// book "K008" changes (ReloadK008). Lookups may run from several threads once loading is done;
// ReloadK008 may not run alongside queries of the book K008.
class ReferenceData {
 public:
  ReferenceData();
  ~ReferenceData();
  ReferenceData(const ReferenceData&) = delete;
  ReferenceData& operator=(const ReferenceData&) = delete;

  // The whole loading from the folder nsi beside the program. False when a required reference is
  // missing, holds no entries or cannot be read: the message "В папке <folder>/nsi отсутсвуют
  // необходимые справочники", with every such file named, was shown and the program must end.
  // Every book of the book-to-file table, every memory table, the licence files and the regional
  // books are required, except the optional books (OptionalBooks.h), whose absence goes to
  // ui.notice.
  bool LoadReferenceData(const std::filesystem::path& programFolder, const ReferenceLoadUi& ui);

  // Loads one reference memory table (the units form for tblF003, the tree form for tblM001, the
  // general form otherwise) and registers it. Throws when a required file is unreadable.
  void LoadMemTableFromXml(const std::filesystem::path& nsiFolder, std::string_view name,
                           std::string_view mask, const ShowMessage& showMessage);

  // The reference memory table of that name ("tblF003", "tblV009", ...), or null.
  const MemTable* NSInm(std::string_view spravname) const;
  // Adds or replaces a memory table under its name and registers it with the local SQL.
  void addTable(MemTable table);

  // The book set; null until LoadReferenceData built it (or setNsiPak gave one).
  TNsiPak* nsiPak() { return nsiPak_.get(); }
  const TNsiPak* nsiPak() const { return nsiPak_.get(); }
  void setNsiPak(std::unique_ptr<TNsiPak> pak) { nsiPak_ = std::move(pak); }

  // Runs the licence query for the organisation and replaces the book "K008" with its rows. Without
  // licence tables the book becomes empty; without a book set nothing happens.
  void ReloadK008(std::string_view codeMo);

  // The fund's check lists Q015 and Q016 (memory tables "tblQ015", "tblQ016"); empty when the
  // reference folder holds neither.
  const FederalCheckList& federalChecks() const { return federalChecks_; }

  LocalDatabase& database() { return database_; }
  const LocalDatabase& database() const { return database_; }

 private:
  void loadMemTable(ReferenceFolder& folder, std::string_view name, std::string_view mask,
                    const ShowMessage& showMessage);
  // The licence tables when both their files are there.
  void loadLicences(ReferenceFolder& folder, ReferenceCensus& census);
  // A memory table when its file is there; the census learns what it holds.
  void loadRequiredTable(ReferenceFolder& folder, std::string_view name, std::string_view mask,
                         ReferenceCensus& census, const ShowMessage& showMessage);
  // The entries each book of the set took from its file.
  void countBooks(ReferenceCensus& census) const;
  // The check lists are optional: a missing file changes nothing, an unreadable one is reported.
  void loadCheckLists(const std::filesystem::path& nsiFolder, const ShowMessage& showMessage);

  LocalDatabase database_;
  std::map<std::string, MemTable, std::less<>> tables_;
  std::unique_ptr<TNsiPak> nsiPak_;
  FederalCheckList federalChecks_;
};

}  // namespace flk::nsi
