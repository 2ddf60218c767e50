#include "nsi/BookEntryReader.h"

namespace flk::nsi {

void readBookFile(TNsi& /*book*/, const std::filesystem::path& /*nsiFolder*/) {}

}  // namespace flk::nsi
