#pragma once

#include <span>
#include <string_view>

namespace flk::nsi {

// One row of the book-to-file table: the book and the file in the nsi folder that holds it.
// An empty file means the book has no file and is built empty.
struct BookFileRow {
  std::string_view Book;
  std::string_view File;
};

// The fixed table of the 64 books the book set is built from, in build order.
std::span<const BookFileRow> BookFileTable();

// The file of a book, or an empty view when the table does not name one.
std::string_view bookFileName(std::string_view book);

}  // namespace flk::nsi
