#include "nsi/ReferenceData.h"

#include <array>
#include <optional>
#include <stdexcept>

#include "nsi/BookFileTable.h"
#include "nsi/LicenceReference.h"
#include "nsi/ReferenceFolder.h"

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

struct MissingFolder : std::exception {};

// The bar maximum the start-up sets before the loading.
constexpr int kProgressMaximum = 21;

std::string_view shortName(std::string_view tableName) {
  return tableName.substr(3);
}

std::string_view bookTableMask(const MemTableSource& source) {
  return source.mask.empty() ? bookFileName(shortName(source.name)) : source.mask;
}

}  // namespace

ReferenceData::ReferenceData() = default;
ReferenceData::~ReferenceData() = default;

bool ReferenceData::LoadReferenceData(const std::filesystem::path& nsiFolder,
                                      const ReferenceLoadUi& ui) {
  std::optional<ReferenceFolder> folder;
  int position = 0;
  const auto advance = [&](std::string_view label) {
    if (ui.progress) {
      ui.progress(label, ++position, kProgressMaximum);
    }
  };
  try {
    if (!std::filesystem::is_directory(nsiFolder)) {
      throw MissingFolder();
    }
    folder.emplace(nsiFolder);
    if (ui.progress) {
      ui.progress("K008/V003", position, kProgressMaximum);
    }
    const LicenceTables licences = loadLicSprav(nsiFolder);
    registerLicenceTables(database_, licences);
    for (const MemTableSource& source : kMemTables) {
      advance(shortName(source.name));
      loadMemTable(*folder, source.name, source.mask, ui.showMessage);
    }
  } catch (const std::exception& failure) {
    if (ui.showMessage) {
      // The file that failed, when one did: the closing message names only the folder.
      if (dynamic_cast<const MissingFolder*>(&failure) == nullptr) {
        ui.showMessage("Ошибка", failure.what());
      }
      ui.showMessage("Отсутствуют справочники.",
                     "В папке " + nsiFolder.string() + " отсутсвуют необходимые справочники");
    }
    return false;
  }
  try {
    loadBookTables(*folder, ui.showMessage);
    TCallbLoadNsi callback;
    if (ui.progress) {
      callback = [progress = ui.progress](const TNsiPak&, const std::string& text, int at, int of) {
        progress(text, at, of);
      };
    }
    nsiPak_ = std::make_unique<TNsiPak>(std::move(callback), TNsiSet::nsReestr, *folder, database_);
  } catch (const std::exception& failure) {
    // A book file that is there but unreadable would pass for a book without entries.
    if (ui.showMessage) {
      ui.showMessage("Отсутствуют справочники.",
                     std::string("Не удалось прочитать справочник ") + failure.what());
    }
    return false;
  }
  loadCheckLists(nsiFolder, ui.showMessage);
  return true;
}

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
  addTable(std::move(table));
}

void ReferenceData::loadBookTables(ReferenceFolder& folder, const ShowMessage& showMessage) {
  for (const MemTableSource& source : kBookTables) {
    const std::string_view mask = bookTableMask(source);
    if (mask.empty() || !folder.firstMatching(mask)) {
      continue;
    }
    MemTable table{std::string(source.name)};
    LoadTableFromXML(table, folder, mask, showMessage);
    addTable(std::move(table));
  }
}

void ReferenceData::loadCheckLists(const std::filesystem::path& nsiFolder,
                                   const ShowMessage& showMessage) {
  for (const std::string_view book : kCheckListBooks) {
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
  federalChecks_ = FederalCheckList::fromTables(NSInm("tblQ015"), NSInm("tblQ016"));
}

const MemTable* ReferenceData::NSInm(std::string_view spravname) const {
  const auto found = tables_.find(spravname);
  return found == tables_.end() ? nullptr : &found->second;
}

void ReferenceData::addTable(MemTable table) {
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
    nsiPak_->ReloadK008(MemTable());
  }
}

}  // namespace flk::nsi
