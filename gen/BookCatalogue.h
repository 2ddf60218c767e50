#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gen/BookEntries.h"
#include "gen/XmlWriter.h"

// The catalogue of generated book files: which book goes to which file, in which layout.
namespace flk::gen {

// How a book file lays out its entries.
enum class Layout {
  Elements,     // packet/zglv header, one zap per entry, fields as child elements
  Regional,     // the same with the header in capitals (ZGLV/VERSION), as regional books write it
  Attributes,   // no header, fields as attributes of each entry
  EntriesForm,  // federal entries form: root/entries/entry with child elements
};

struct BookFile {
  std::string_view book;  // book or memory-table name, for the reader of this table
  std::string_view file;
  Layout layout;
  FileEncoding encoding;
  std::string_view version;
  std::function<Entries(const ReferenceSetOptions&)> entries;
};

// Books read from a file of their own name.
const std::vector<BookFile>& bookFiles();
// Memory tables read by file mask, and the two books the format reading needs besides the table.
const std::vector<BookFile>& tableFiles();

inline constexpr std::array kOncologyBooks{"N001", "N002", "N003", "N004", "N005", "N006", "N007",
                                           "N008", "N009", "N010", "N011", "N012", "N013", "N014",
                                           "N015", "N016", "N017", "N018", "N019", "N020", "N021"};
// The oncology books, named by oncologyFileName.
std::vector<BookFile> oncologyFiles();
std::string oncologyFileName(std::string_view book);

}  // namespace flk::gen
