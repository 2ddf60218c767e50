#pragma once

#include <filesystem>

#include "nsi/Nsi.h"

namespace flk::nsi {

class ReferenceFolder;

// Fills the book from the file the book-to-file table names for it, with the reading form and
// entry rules of the book. A book without file, or a missing or unreadable file, stays empty.
void readBookFile(TNsi& book, const std::filesystem::path& nsiFolder);
// The same over the folder of one loading: a file a memory table read before is not parsed again.
void readBookFile(TNsi& book, ReferenceFolder& folder);

}  // namespace flk::nsi
