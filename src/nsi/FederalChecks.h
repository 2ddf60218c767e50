#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "nsi/MemTable.h"
#include "nsi/ReferenceTableLoader.h"
#include "platform/DateTime.h"

namespace flk::nsi {

// One check of the fund's check lists: Q015 (format-logical checks) or Q016 (medico-economic
// checks), as the list describes it.
struct FederalCheck {
  std::string id;                          // ID_TEST, "003K.00.0440"
  std::string book;                        // "Q015" or "Q016"
  std::string element;                     // ID_EL, the element path
  std::string title;                       // DESC_TEST of Q016; empty when the list gives none
  std::string condition;                   // USL_TEST
  std::string value;                       // VAL_EL
  std::string reference;                   // NSI_OBJ, with NSI_EL after a dot
  std::string comment;                     // COMMENT
  std::optional<platform::DateTime> from;  // DATEBEG
  std::optional<platform::DateTime> to;    // DATEEND; none while the check is in force

  // The part of the identifier before its first dot ("003K").
  std::string_view group() const;
  // True when the check is in force on at least one day from first to last.
  bool inForce(platform::DateTime first, platform::DateTime last) const;
  // One line: the title, the element path, the condition, the admitted values, the reference
  // book and the comment, each when the list gives it.
  std::string description() const;
};

// The names of the two check-list books in their loading order.
inline constexpr std::string_view kCheckListBooks[] = {"Q015", "Q016"};

// The fund's check lists, read from the reference folder when their files are there.
class FederalCheckList {
 public:
  // The checks of the memory tables read from Q015 and Q016 in the general form; a null table
  // adds nothing.
  static FederalCheckList fromTables(const MemTable* q015, const MemTable* q016);
  // Reads the first files matching "Q015*.xml" and "Q016*.xml" of the folder. A missing file
  // leaves its list out; an unreadable one is reported through showMessage and left out.
  static FederalCheckList load(const std::filesystem::path& nsiFolder,
                               const ShowMessage& showMessage);

  bool empty() const { return checks_.empty(); }
  std::span<const FederalCheck> checks() const { return checks_; }
  // The check of that identifier, or null.
  const FederalCheck* find(std::string_view id) const;
  // The description of the check a journal code names; empty when it names none.
  std::string describe(std::string_view code) const;

 private:
  void addTable(const MemTable& table, std::string_view book);

  std::vector<FederalCheck> checks_;
  std::unordered_map<std::string, std::size_t> byId_;
};

// The memory table ("tblQ015", "tblQ016") read from the first file of the folder matching the
// book's mask; none when no file matches. Throws when the file cannot be read.
std::optional<MemTable> loadCheckListTable(const std::filesystem::path& nsiFolder,
                                           std::string_view book);

}  // namespace flk::nsi
