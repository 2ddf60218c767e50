/*
 * Turns a finished registry into the bytes of its two person files, one for the insured and one
 * for the staff. Both start with a header that names the main file, followed by one PERS element
 * per person, and both share the writing of the identity document. Nothing is saved here: the
 * functions return the encoded bytes and leave the registry unchanged. Policy numbers are not
 * written to either file.
 */
#include "gen/Faults.h"
#include "gen/RegistryFiles.h"
#include "gen/XmlWriter.h"

namespace flk::gen {

namespace {

std::string iso(platform::DateTime value) {
  return platform::formatIsoDate(value);
}

// Leaves the element out when the value is empty, as with the names and SNILS that makeNewborn
// clears.
void leafIfAny(XmlWriter& x, std::string_view name, const std::string& value) {
  if (!value.empty()) {
    x.leaf(name, value);
  }
}

void writePersonDocument(XmlWriter& x, const Person& p, bool withIssue) {
  x.leaf("DOCTYPE", p.documentType);
  if (!p.documentSeries.empty()) {
    x.leaf("DOCSER", p.documentSeries);
  }
  x.leaf("DOCNUM", p.documentNumber);
  if (withIssue) {
    x.leaf("DOCDATE", iso(p.documentDate));
    x.leaf("DOCORG", p.documentIssuer);
  }
}

}  // namespace

std::string personalFileBytes(const Registry& r) {
  XmlWriter x(FileEncoding::Cp1251);
  x.open("PERS_LIST");
  x.open("ZGLV");
  x.leaf("VERSION", r.version);
  x.leaf("DATA", iso(r.accountDate));
  x.leaf("FILENAME", r.personalName);
  x.leaf("FILENAME1", r.baseName);
  if (isLegacyFormat(r)) {
    // The window's reader walks the persons only of a file that names its main file under this
    // element, and the format reading of an older registry needs them.
    x.leaf("FILENAME_1", r.baseName);
  }
  x.close();
  // Document issue data is written for periods from November 2019 on, and not in the legacy format
  // even then.
  const bool withIssue = r.period >= platform::encodeDate(2019, 11, 1) && !isLegacyFormat(r);
  // Index of the person to leave out. With the fault set, it is the person of the first record,
  // who is then referred to by a record but absent here; otherwise it is one past the last index,
  // which the loop does not reach.
  const std::size_t skipped = hasFault(r, "missing-person") && !r.records.empty()
                                  ? r.records.front().person
                                  : r.persons.size();
  for (std::size_t i = 0; i < r.persons.size(); ++i) {
    if (i == skipped) {
      continue;
    }
    const Person& p = r.persons[i];
    x.open("PERS");
    x.leaf("ID_PAC", p.id);
    leafIfAny(x, "FAM", p.surname);
    leafIfAny(x, "IM", p.name);
    leafIfAny(x, "OT", p.patronymic);
    x.leaf("W", std::to_string(p.sex));
    x.leaf("DR", iso(p.birth));
    // DOST repeats, one element per code, and is absent when the list is empty.
    for (const auto& code : p.reliability) {
      x.leaf("DOST", code);
    }
    if (p.withRepresentative) {
      const Representative& parent = p.representative;
      x.leaf("FAM_P", parent.surname);
      x.leaf("IM_P", parent.name);
      leafIfAny(x, "OT_P", parent.patronymic);
      x.leaf("W_P", std::to_string(parent.sex));
      x.leaf("DR_P", iso(parent.birth));
    }
    writePersonDocument(x, p, withIssue);
    leafIfAny(x, "SNILS", p.snils);
    x.close();
  }
  x.close();
  return x.bytes();
}

std::string staffFileBytes(const Registry& r) {
  XmlWriter x(FileEncoding::Cp1251);
  x.open("PERS_LIST");
  x.open("ZGLV");
  x.leaf("VERSION", r.version);
  x.leaf("DATA", iso(r.accountDate));
  x.leaf("FILENAME", r.staffName);
  x.leaf("FILENAME_1", r.baseName);
  x.close();
  for (const auto& member : r.staff) {
    const Person& p = member.person;
    x.open("PERS");
    x.leaf("ID_MED_R", member.id);
    x.leaf("FAM", p.surname);
    x.leaf("IM", p.name);
    x.leaf("OT", p.patronymic);
    x.leaf("W", std::to_string(p.sex));
    x.leaf("DR", iso(p.birth));
    // Staff documents go without issue date and issuer whatever the period.
    writePersonDocument(x, p, false);
    x.leaf("SNILS", p.snils);
    x.open("DOLGNOST_LIST");
    x.leaf("DOLGNOST", member.post);
    x.leaf("DOLGNOST_NAME", "врач");
    x.leaf("STAV", "1.00");
    x.close();
    x.close();
  }
  x.close();
  return x.bytes();
}

}  // namespace flk::gen
