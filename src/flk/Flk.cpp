/*
 * Keeps the state that the rules of one registry file share, and the small lookups they build on.
 * InitVars sets start values, after which the setters derive the disabled checks from the flags
 * and the format version from the period or the header text. LoadPatientInfo copies one person's
 * cells from the personal-data table into FPatInfo. Cells are read through FBN, which throws, and
 * through the typed readers, which turn that into an empty value.
 */
#include "flk/Flk.h"

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "flk/Dates.h"
#include "flk/FlkHelpers.h"
#include "nsi/NsiPak.h"

namespace flk::logic {
namespace {

struct VersionText {
  std::string_view text;
  std::uint16_t number;
};

// The number is the text's digits filled up to three: "3.1.2" is 312, "3.1" is 310, and "3.2" and
// "3.2.0" both give 320.
constexpr std::array<VersionText, 14> kVersions = {{
    {"1.0", 100},
    {"2.1", 210},
    {"3.0", 300},
    {"3.1", 310},
    {"3.1.1", 311},
    {"3.1.2", 312},
    {"3.1.3", 313},
    {"3.2", 320},
    {"3.2.0", 320},
    {"3.2.1", 321},
    {"3.2.2", 322},
    {"4.0", 400},
    {"5.0", 500},
    {"5.1", 510},
}};

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  // A text of blanks alone has to leave here, because substr throws when its start is npos.
  if (first == std::string::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

TFlk::TFlk(std::string filename, const PersonalTable* LTable, nsi::TNsiPak* NsiPak,
           TCallbFlkProgress ACallback)
    : FFileName(std::move(filename)),
      FOnFlkProgressCallback(std::move(ACallback)),
      FLTable(LTable),
      FNsiPak(NsiPak) {}

TFlk::~TFlk() = default;

void TFlk::SetVersion(const std::string& AVersionStr) {
  // Stays in force when no text matches exactly, so an empty or unlisted version text counts as
  // 3.1.
  FVersion = 310;
  for (const VersionText& version : kVersions) {
    if (version.text == AVersionStr) {
      FVersion = version.number;
    }
  }
}

// Flags, region, reester flags and period set earlier are lost here, so a caller sets them after
// this call.
void TFlk::InitVars() {
  FDisabledChecks.clear();
  FFlkFlags = 0;
  FVersion = 310;
  FIsBreak = false;
  FIsInitSum = false;
  FReesterFlags.clear();
  FCurrentNode = xml::Node();
  // Stored directly: the version stays 310.
  FSchetPeriod = dateOf(2000, 1, 1);
  FRegionCode = 0;
  FCurrentDateTime = platform::now();
  FSANK_MEK = FSANK_MEE = FSANK_EKMP = FSUMMAV = FSUMMAP = 0;
  FSCHET_SANK_MEK = FSCHET_SANK_MEE = FSCHET_SANK_EKMP = FSCHET_SUMMAV = FSCHET_SUMMAP = 0;
  FMaxDate = 0;
  FUSL_OK = 0;
  FDISP.clear();
}

void TFlk::SetFlkFlags(std::int64_t value) {
  FFlkFlags = value;
  // Replaces the whole set, including what SetDisabledChecks stored before.
  FDisabledChecks = disabledChecksFromFlags(value);
}

void TFlk::SetSchetPeriod(platform::DateTime period) {
  // Stored first, so that SetPeriodVersion already finds the new value in SchetPeriod().
  FSchetPeriod = period;
  SetPeriodVersion(period);
}

void TFlk::LoadPatientInfo(const std::string& id) {
  // Nothing of the previous person may survive, since an unknown identifier returns early below.
  FPatInfo.Clear();
  FPatInfo.id_pac = id;
  const auto row = FLTable == nullptr ? std::nullopt : FLTable->find(id);
  if (!row) {
    // Unknown person: the info stays empty; the regional rules report the identifier.
    FPatInfo.fam_p.clear();
    FPatInfo.im_p.clear();
    FPatInfo.ot_p.clear();
    FPatInfo.dr_p = 0;
    return;
  }
  const base::WorkTable& table = FLTable->table();
  FPatInfo.fam = FBNs(table, *row, "FAM");
  FPatInfo.im = FBNs(table, *row, "IM");
  FPatInfo.ot = FBNs(table, *row, "OT");
  // Passes through an integer, so a missing or non-numeric cell gives "0" and not an empty text.
  FPatInfo.doctype = std::to_string(FBNi(table, *row, "DOCTYPE"));
  FPatInfo.docser = FBNs(table, *row, "DOCSER");
  FPatInfo.docnum = FBNs(table, *row, "DOCNUM");
  FPatInfo.SNILS = FBNs(table, *row, "SNILS");
  FPatInfo.docdate = FBNs(table, *row, "DOCDATE");
  FPatInfo.docorg = FBNs(table, *row, "DOCORG");
  FPatInfo.W = FBNi(table, *row, "W");
  FPatInfo.fam_p = FBNs(table, *row, "FAM_P");
  FPatInfo.IsHavePred = !FPatInfo.fam_p.empty();
  FPatInfo.im_p = FBNs(table, *row, "IM_P");
  FPatInfo.ot_p = FBNs(table, *row, "OT_P");
  // Each character other than ";" is a code of its own: "1;3;" adds "1" and "3".
  for (const char code : FBNs(table, *row, "DOST")) {
    if (code != ';') {
      FPatInfo.DostAdd(trimmed(std::string(1, code)));
    }
  }
  // An empty cell and an unreadable one both store 0; only the returned flag tells them apart,
  // true for the empty one.
  const auto readDate = [&](std::string_view column, platform::DateTime& target) {
    const std::string& text = FBNs(table, *row, column);
    if (text.empty()) {
      target = 0;
      return true;
    }
    const auto date = platform::parseIsoDate(text);
    target = date.value_or(0);
    return date.has_value();
  };
  const bool birthOk = readDate("DR", FPatInfo.DR);
  // Read in its own statement, because inside an || expression a bad DR would leave dr_p unread.
  const bool representativeOk = readDate("DR_P", FPatInfo.dr_p);
  FPatInfo.is_bad_dr = !birthOk || !representativeOk;
}

bool TFlk::CodeInNsi(std::string_view book, std::string_view code) const {
  if (FNsiPak == nullptr) {
    throw nsi::NsiNotInitialised("НСИ " + std::string(book) + " не инициирована");
  }
  return FNsiPak->isCodeInNsi(book, code);
}

bool TFlk::IsOncoDiagnosis(std::string_view ds1, std::string_view ds2) const {
  // D70 counts only together with a C code: "D70" with "C50" is true, "D70" with "J18" is false.
  // D45 to D47 count for account periods from 2021-01-01 on.
  if (ds1.starts_with("C") || ds1.starts_with("D0") ||
      (ds1.starts_with("D70") && ds2.starts_with("C"))) {
    return true;
  }
  return FSchetPeriod >= dateOf(2021, 1, 1) &&
         (ds1.starts_with("D45") || ds1.starts_with("D46") || ds1.starts_with("D47"));
}

CatalogueState TFlk::catalogueState() const {
  return {FileType(), FReesterFlags, FSchetPeriod, FVersion, FRegionCode};
}

void TFlk::AddErrorAt(xml::Node node, const std::string& msg, base::JournalCode code,
                      const std::string& ACodest) {
  const xml::Node previous = FCurrentNode;
  // AddError attributes the violation to FCurrentNode, so the node is swapped for the call and put
  // back for the rule that goes on.
  FCurrentNode = node;
  AddError(msg, code, ACodest);
  FCurrentNode = previous;
}

const std::string& FBN(const base::WorkTable& tab, std::size_t row, std::string_view field) {
  const int column = tab.columnIndex(field);
  if (column < 0 || row >= tab.rowCount()) {
    throw std::out_of_range("Field '" + std::string(field) + "' not found");
  }
  return tab.cell(row, column);
}

std::string FBNs(const base::WorkTable& tab, std::size_t row, std::string_view field) {
  // Both a missing column and a row past the end arrive here as exceptions and become the empty
  // text.
  try {
    return FBN(tab, row, field);
  } catch (const std::exception&) {
    return {};
  }
}

int FBNi(const base::WorkTable& tab, std::size_t row, std::string_view field) {
  const std::string text = FBNs(tab, row, field);
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The number must reach the end of the text: "12" gives 12, while "12a", "7 " and "" give 0.
  return (end == text.c_str() || *end != '\0') ? 0 : static_cast<int>(value);
}

double FBNf(const base::WorkTable& tab, std::size_t row, std::string_view field) {
  return ToFloat(FBNs(tab, row, field));
}

bool FBNb(const base::WorkTable& tab, std::size_t row, std::string_view field) {
  const std::string text = FBNs(tab, row, field);
  // Exact spellings only; "TRUE" or "2" reads as false.
  return text == "1" || text == "True" || text == "true";
}

}  // namespace flk::logic
