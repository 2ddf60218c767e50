/*
 * Keeps the state that the rules of one file check share and answers their questions about the
 * current person, the code books and the diagnosis group. InitVars puts flags, region, version and
 * period back to defaults, so they have to be set after it. SetVersion and SetSchetPeriod both
 * lead to the format version, so their order matters. catalogueState hands out a copy, which does
 * not follow later changes.
 */
#include "logic/Flk.h"

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "logic/Dates.h"
#include "logic/FlkHelpers.h"
#include "nsi/NsiPak.h"

namespace flk::logic {
namespace {

struct VersionText {
  std::string_view text;
  std::uint16_t number;
};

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
  // Without this exit a text of spaces alone would make substr throw, as its start would be npos.
  if (first == std::string::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Both pointers are borrowed, so the person table and the code books must outlive this object.
TFlk::TFlk(std::string filename, const PersonalTable* LTable, nsi::TNsiPak* NsiPak,
           TCallbFlkProgress ACallback)
    : fileName_(std::move(filename)),
      onFlkProgressCallback_(std::move(ACallback)),
      lTable_(LTable),
      nsiPak_(NsiPak) {}

TFlk::~TFlk() = default;

void TFlk::SetVersion(const std::string& AVersionStr) {
  // The fallback for a text not in the list. The match is exact, so "3.1.0" ends at 310 too.
  version_ = 310;
  for (const VersionText& version : kVersions) {
    if (version.text == AVersionStr) {
      version_ = version.number;
    }
  }
}

void TFlk::InitVars() {
  disabledChecks_.clear();
  flkFlags_ = 0;
  version_ = 310;
  isBreak_ = false;
  isInitSum_ = false;
  reesterFlags_.clear();
  currentNode_ = xml::Node();
  // Stored directly: the version stays 310.
  schetPeriod_ = dateOf(2000, 1, 1);
  regionCode_ = Region::None;
  currentDateTime_ = platform::now();
  accountSums_ = {};
  maxDate_ = 0;
}

void TFlk::SetFlkFlags(std::int64_t value) {
  flkFlags_ = value;
  disabledChecks_ = disabledChecksFromFlags(value);
}

void TFlk::SetSchetPeriod(platform::DateTime period) {
  schetPeriod_ = period;
  SetPeriodVersion(period);
}

bool TFlk::LoadPatientInfo(const std::string& id) {
  patInfo_.Clear();
  patInfo_.id_pac = id;
  const PersonalTable* persons = LTable();
  const auto row = persons == nullptr ? std::nullopt : persons->find(id);
  if (!row) {
    // Unknown person: the info stays empty; the regional rules report the identifier.
    patInfo_.fam_p.clear();
    patInfo_.im_p.clear();
    patInfo_.ot_p.clear();
    patInfo_.dr_p = 0;
    return false;
  }
  const auto text = [&](PersonColumn column) { return persons->get(*row, column); };
  patInfo_.fam = text(PersonColumn::FAM);
  patInfo_.im = text(PersonColumn::IM);
  patInfo_.ot = text(PersonColumn::OT);
  patInfo_.doctype = std::to_string(persons->number(*row, PersonColumn::DOCTYPE));
  patInfo_.docser = text(PersonColumn::DOCSER);
  patInfo_.docnum = text(PersonColumn::DOCNUM);
  patInfo_.SNILS = text(PersonColumn::SNILS);
  patInfo_.docdate = text(PersonColumn::DOCDATE);
  patInfo_.docorg = text(PersonColumn::DOCORG);
  patInfo_.W = persons->number(*row, PersonColumn::W);
  patInfo_.fam_p = text(PersonColumn::FAM_P);
  // The surname alone decides whether there is a representative; a first name without it does not
  // count.
  patInfo_.IsHavePred = !patInfo_.fam_p.empty();
  patInfo_.im_p = text(PersonColumn::IM_P);
  patInfo_.ot_p = text(PersonColumn::OT_P);
  // Every character except ';' is a code of its own: "1;3" adds "1" and "3", and "12" would add
  // "1" and "2".
  for (const char code : text(PersonColumn::DOST)) {
    if (code != ';') {
      patInfo_.DostAdd(trimmed(std::string(1, code)));
    }
  }
  // An empty date and an unreadable one both leave 0 in the target; only the unreadable one
  // returns false, which is how is_bad_dr tells them apart.
  const auto readDate = [&](PersonColumn column, platform::DateTime& target) {
    const std::string_view value = text(column);
    if (value.empty()) {
      target = 0;
      return true;
    }
    const auto date = platform::parseIsoDate(value);
    target = date.value_or(0);
    return date.has_value();
  };
  // Both dates are read before the results are combined, so a bad first date cannot leave the
  // second one unread.
  const bool birthOk = readDate(PersonColumn::DR, patInfo_.DR);
  const bool representativeOk = readDate(PersonColumn::DR_P, patInfo_.dr_p);
  patInfo_.is_bad_dr = !birthOk || !representativeOk;
  return true;
}

bool TFlk::CodeInNsi(std::string_view book, std::string_view code) const {
  // Throwing keeps absent code books from looking like a code that is not in the book.
  if (nsiPak_ == nullptr) {
    throw nsi::NsiNotInitialised("НСИ " + std::string(book) + " не инициирована");
  }
  return nsiPak_->isCodeInNsi(book, code);
}

bool TFlk::IsOncoDiagnosis(std::string_view ds1, std::string_view ds2) const {
  if (ds1.starts_with("C") || ds1.starts_with("D0") ||
      (ds1.starts_with("D70") && ds2.starts_with("C"))) {
    return true;
  }
  // The account period decides here, not a date of the case: "D46.1" counts for January 2021 but
  // not for December 2020.
  return schetPeriod_ >= dateOf(2021, 1, 1) &&
         (ds1.starts_with("D45") || ds1.starts_with("D46") || ds1.starts_with("D47"));
}

CatalogueState TFlk::catalogueState() const {
  return {FileType(), reesterFlags_, schetPeriod_, version_, regionCode_};
}

void TFlk::AddErrorAt(xml::Node node, const std::string& msg, base::JournalCode code,
                      const std::string& ACodest) {
  // AddError attributes the violation to currentNode_, so the node is swapped for the call and put
  // back for the rest of the running rule.
  const xml::Node previous = currentNode_;
  currentNode_ = node;
  AddError(msg, code, ACodest);
  currentNode_ = previous;
}

}  // namespace flk::logic
