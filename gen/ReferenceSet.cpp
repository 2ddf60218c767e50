/*
 * Writes the whole reference folder and lists its file names. The names come from the catalogues
 * and from literals, not from the writers, so a new or renamed file must be changed in both
 * places.
 */
#include "gen/ReferenceSet.h"

#include "gen/BookCatalogue.h"
#include "gen/BookWriter.h"

namespace flk::gen {

std::vector<std::string_view> bookFileNames() {
  std::vector<std::string_view> out;
  for (const auto& b : bookFiles()) {
    out.push_back(b.file);
  }
  // The vector is static because the returned views point into its strings; a local one would
  // leave them dangling.
  static const std::vector<std::string> oncology = [] {
    std::vector<std::string> names;
    for (const std::string_view book : kOncologyBooks) {
      names.push_back(oncologyFileName(book));
    }
    return names;
  }();
  for (const auto& name : oncology) {
    out.push_back(name);
  }
  // Must match the name used in writeOrganisations.
  out.push_back("F003-98754_2018_07_25_07_15.XML");
  return out;
}

std::vector<std::string_view> tableFileNames() {
  std::vector<std::string_view> out{"M001.xml", "V003-2_2019_01_01_00_00.xml",
                                    "K008-1_2025_01_15.xml"};
  for (const auto& t : tableFiles()) {
    out.push_back(t.file);
  }
  return out;
}

std::vector<std::string> writeReferenceSet(const std::filesystem::path& folder,
                                           const ReferenceSetOptions& options) {
  std::filesystem::create_directories(folder);
  for (const auto& book : bookFiles()) {
    writeBook(folder, book, options);
  }
  // Taken by copy, since the file name is filled in for each book; the string behind it has to
  // live until writeBook returns.
  for (auto book : oncologyFiles()) {
    const std::string file = oncologyFileName(book.book);
    book.file = file;
    writeBook(folder, book, options);
  }
  for (const auto& table : tableFiles()) {
    writeBook(folder, table, options);
  }
  writeOrganisations(folder, options);
  writeDiagnosisTree(folder, options);
  writeLicenceKinds(folder);
  writeLicences(folder, options);

  std::vector<std::string> written;
  for (const auto name : bookFileNames()) {
    // Copies each view into a string, so the caller owns the names.
    written.emplace_back(name);
  }
  for (const auto name : tableFileNames()) {
    written.emplace_back(name);
  }
  return written;
}

}  // namespace flk::gen
