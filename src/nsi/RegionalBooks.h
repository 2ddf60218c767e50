#pragma once

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "nsi/Nsi.h"

namespace flk::nsi {

class ReferenceFolder;

// The regional consistency books T001 ... T017 of the older registry format, each read in the
// general form from the first file of the folder matching its name followed by "*.xml" and built
// as a book from a dataset: an entry is keyed by its field CODEST when the file has one, otherwise
// by its values other than the validity dates joined by "," in the file's field order ("1,31" for
// a conditions and kind-of-care pair). It is valid from DATE_BEGIN, DATE_BEG or DATEBEG to DATE_END
// or DATEEND, whichever names the file uses. A book without a file is left out, so that the rules
// asking it stay silent; start-up refuses to go on without one that is not optional
// (OptionalBooks.h).
std::vector<TNsi> loadRegionalBooks(const std::filesystem::path& nsiFolder);
// The names of the regional books the rules of the older format ask.
std::span<const std::string_view> regionalBooks();
std::vector<TNsi> loadRegionalBooks(ReferenceFolder& folder);

}  // namespace flk::nsi
