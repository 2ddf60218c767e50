#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "nsi/MemTable.h"

namespace flk::nsi {

class LocalDatabase;

// The five licence tables, as registered with the local SQL.
struct LicenceTables {
  MemTable V003{"V003"};
  MemTable V003_PROF{"V003_PROF"};
  MemTable V003_SPEC{"V003_SPEC"};
  MemTable K008{"K008"};
  MemTable K008_MO_BRANCHES{"K008_MO_BRANCHES"};
};

// The files of the licence reference: kinds of licensed care, and the licences.
inline constexpr std::string_view kLicenceKindsMask = "V003-*.xml";
inline constexpr std::string_view kLicencesMask = "K008*.xml";

// Reads the first "V003-*.xml" and the first "K008*.xml" of the folder into the five tables.
// Throws std::runtime_error when a file is missing or cannot be parsed; a node or record that
// cannot be read is skipped.
LicenceTables loadLicSprav(const std::filesystem::path& nsiFolder);

// Registers the five tables with the database under their names.
void registerLicenceTables(LocalDatabase& database, const LicenceTables& tables);

// The licence query: rows (code_mo, profmedhelp, uslmedhelp_code, VIDMEDHELP_CODE) for the
// organisation, to hand to TNsiPak::ReloadK008. Throws SqlError.
MemTable queryLicences(const LocalDatabase& database, std::string_view CODE_MO);

// The licence query over every organisation, ordered by organisation, conditions of care, profile
// and kind of care, with the columns "Код МО", "Профиль МП", "Условия оказания МП" and "Вид МП":
// the query window's stored script "LIC".
std::string licenceListScript();

}  // namespace flk::nsi
