#pragma once

#include <filesystem>

#include "nsi/Nsi.h"

namespace flk::nsi {

// Fills the book from the file the book-to-file table names for it, with the reading form and
// entry rules of the book. A book without file, or a missing or unreadable file, stays empty.
void readBookFile(TNsi& book, const std::filesystem::path& nsiFolder);

}  // namespace flk::nsi
