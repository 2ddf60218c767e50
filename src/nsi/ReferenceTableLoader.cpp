#include "nsi/ReferenceTableLoader.h"

namespace flk::nsi {

void LoadTableFromXML(MemTable& /*table*/, const std::filesystem::path& /*nsiFolder*/,
                      std::string_view /*mask*/, const ShowMessage& /*showMessage*/) {}

void LoadTableF003FromXML(MemTable& /*table*/, const std::filesystem::path& /*nsiFolder*/,
                          std::string_view /*mask*/) {}

void LoadTableM001FromXML(MemTable& /*table*/, const std::filesystem::path& /*nsiFolder*/,
                          std::string_view /*mask*/) {}

}  // namespace flk::nsi
