#include "nsi/LicenceReference.h"

#include "nsi/LocalDatabase.h"

namespace flk::nsi {

LicenceTables loadLicSprav(const std::filesystem::path& /*nsiFolder*/) {
  return {};
}

void registerLicenceTables(LocalDatabase& database, const LicenceTables& tables) {
  for (const MemTable* table : {&tables.V003, &tables.V003_PROF, &tables.V003_SPEC, &tables.K008,
                                &tables.K008_MO_BRANCHES}) {
    database.registerTable(*table);
  }
}

MemTable queryLicences(const LocalDatabase& /*database*/, std::string_view /*CODE_MO*/) {
  return MemTable();
}

}  // namespace flk::nsi
