#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "nsi/Nsi.h"
#include "platform/DateTime.h"

namespace flk::nsi {

class LocalDatabase;
class TNsiPak;

// The one error of a membership query: "НСИ <name> не инициирована".
class NsiNotInitialised : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TNsiSet { nsReestr, nsMeeEkmp, nsDisp };

// Progress while the set is built: the text shown, the running number and the total.
using TCallbLoadNsi = std::function<void(const TNsiPak& Sender, const std::string& aCallbackText,
                                         int AProgres, int AOf)>;

// True for the books whose entries are tested against DateCheck.
bool isDateCheckedBook(std::string_view name);

// The set of reference books, built once at start-up and queried by the checks.
class TNsiPak {
 public:
  // An empty set (DateCheck = now); books are added with setBook.
  TNsiPak();
  // Builds the whole set: the derived books T023 and T024 from the database, then every book of
  // the book-to-file table from the nsi folder.
  TNsiPak(TCallbLoadNsi aCallbackLoad, TNsiSet aNsiSet, const std::filesystem::path& nsiFolder,
          const LocalDatabase& database);

  // Membership, with the validity test on DateCheck for date-checked books. Throws
  // NsiNotInitialised when the set holds no book of that name.
  bool isCodeInNsi(std::string_view aNSI, std::string_view Val) const;
  // The same membership tested against the given date instead of DateCheck.
  bool isCodeInNsi(std::string_view aNSI, std::string_view Val, platform::DateTime date) const;
  // The entry of Val in the book, or null when the book or the code is absent.
  PNsiRecord GetNSIRec(std::string_view aNSI, std::string_view Val) const;
  // Replaces the book "K008" by a book built from the licence query's rows.
  void ReloadK008(const MemTable& AK008);

  // The book, or null.
  const TNsi* book(std::string_view name) const;
  // Stores a book under its name, replacing one of the same name.
  void setBook(TNsi book);
  std::size_t bookCount() const { return books_.size(); }

  platform::DateTime DateCheck() const { return dateCheck_; }
  void SetDateCheck(platform::DateTime value) { dateCheck_ = value; }
  const TCallbLoadNsi& OnLoadCallback() const { return onLoadCallback_; }
  void SetOnLoadCallback(TCallbLoadNsi value) { onLoadCallback_ = std::move(value); }

 private:
  std::unordered_map<std::string, TNsi, TextHash, std::equal_to<>> books_;
  TCallbLoadNsi onLoadCallback_;
  platform::DateTime dateCheck_;
};

}  // namespace flk::nsi
