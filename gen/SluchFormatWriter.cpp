/*
 * Turns a registry held in memory into the bytes of a main XML file. sluchMainFileBytes drives the
 * work: file head, account totals, then one ZAP per record with its patient and case. The helpers
 * append to one shared XmlWriter and only read the Registry, so the order of calls is the order of
 * elements in the file. Whether the registry is a dispensary one or comes from an insurer decides
 * which elements appear, and planted faults alter or drop single values.
 */
#include "gen/Codes.h"
#include "gen/Faults.h"
#include "gen/RegistryFiles.h"
#include "gen/XmlWriter.h"

// Main files of version 1.0 for account periods before May 2018, which the logical control walks
// with the element rules of the older format: each record holds its case as one SLUCH, with the
// services and the insurer's sanctions inside it.
namespace flk::gen {

namespace {

using platform::DateTime;

std::string iso(DateTime value) {
  return platform::formatIsoDate(value);
}

// The totals are summed from the records before anything is written, because the account block
// stands ahead of the cases in the file.
void writeAccount(XmlWriter& x, const Registry& r) {
  Kopecks total = 0;
  Kopecks accepted = 0;
  Kopecks sanctions = 0;
  for (const auto& record : r.records) {
    total += record.care.sum;
    accepted += record.care.accepted;
    for (const auto& sanction : record.care.sanctions) {
      sanctions += sanction.sum;
    }
  }
  // The fault shifts only the account total: cases adding up to 250000 kopecks are declared as
  // 260000, while each SUMV keeps its own sum.
  if (hasFault(r, "wrong-sum")) {
    total += 10000;
  }
  writeAccountHead(x, r);
  x.leaf("PR_NOV", "0");
  x.leaf("SUMMAV", money(total));
  if (isInsurer(r)) {
    x.leaf("SUMMAP", money(accepted));
    // The sanctions of all cases are totalled here whatever their type, and the next two sums stay
    // zero.
    x.leaf("SANK_MEK", money(sanctions));
    x.leaf("SANK_MEE", money(0));
    x.leaf("SANK_EKMP", money(0));
  }
  if (isDispensary(r)) {
    x.leaf("DISP", r.dispensaryKind);
  }
  // Closes the account element that writeAccountHead leaves open.
  x.close();
}

void writePatient(XmlWriter& x, const RecordData& record, const Registry& r) {
  // The record refers to its person by index, which must lie within r.persons, as no bounds are
  // checked.
  const Person& p = r.persons[record.person];
  x.open("PACIENT");
  x.leaf("ID_PAC", p.id);
  x.leaf("VPOLIS", p.policyKind);
  // Policy kind "2" is identified by its temporary number, the other kinds by the policy number.
  x.leaf("NPOLIS", p.policyKind == "2" ? p.temporaryNumber : p.policy);
  x.leaf("SMO", record.insurer);
  // Before May 2018 a dispensary registry's patient carries no newborn sign.
  if (!isDispensary(r)) {
    x.leaf("NOVOR", p.newbornSign);
  }
  x.close();
}

void writeService(XmlWriter& x, const ServiceLine& u, const CaseData& c, const Registry& r) {
  x.open("USL");
  x.leaf("IDSERV", u.id);
  x.leaf("LPU", r.organisation);
  if (!isDispensary(r)) {
    x.leaf("PROFIL", u.profile);
    x.leaf("DET", u.child ? "1" : "0");
  }
  x.leaf("DATE_IN", iso(u.dateIn));
  x.leaf("DATE_OUT", iso(u.dateOut));
  if (isDispensary(r)) {
    x.leaf("P_OTK", "0");
  } else {
    x.leaf("DS", u.diagnosis);
  }
  x.leaf("CODE_USL", u.code);
  x.leaf("KOL_USL", u.count);
  // A tariff of zero means none is known for the service, so the element is left out instead of
  // written as zero.
  if (u.tariff > 0) {
    x.leaf("TARIF", money(u.tariff));
  }
  x.leaf("SUMV_USL", money(u.sum));
  if (!isDispensary(r)) {
    x.leaf("PRVS", u.speciality);
    x.leaf("CODE_MD", u.doctor);
  }
  // The post comes from the enclosing case, unlike the doctor and speciality, which are the
  // service's own.
  x.leaf("DOLGNOST", c.post);
  x.close();
}

void writeSanction(XmlWriter& x, const Sanction& sanction) {
  x.open("SANK");
  x.leaf("S_CODE", sanction.code);
  x.leaf("S_SUM", money(sanction.sum));
  x.leaf("S_TIP", sanction.type);
  x.leaf("S_OSN", sanction.reason);
  x.leaf("S_IST", "1");
  x.close();
}

// The case fields of a high-tech stay or an ordinary case, which dispensary registries leave out.
void writeCareDetails(XmlWriter& x, const CaseData& c) {
  if (!c.highTechKind.empty()) {
    x.leaf("VID_HMP", c.highTechKind);
    x.leaf("METOD_HMP", c.highTechMethod);
  }
  if (!c.referralOrganisation.empty()) {
    x.leaf("NPR_MO", c.referralOrganisation);
  }
}

// The flag first marks the registry's first record, the only one in which the two legacy faults
// are planted.
void writeCase(XmlWriter& x, const RecordData& record, const Registry& r, bool first) {
  const CaseData& c = record.care;
  const bool ordinary = !isDispensary(r);
  x.open("SLUCH");
  x.leaf("IDCASE", c.idcase);
  if (ordinary) {
    x.leaf("USL_OK", std::to_string(c.conditions));
  }
  x.leaf("VIDPOM", first && hasFault(r, "legacy-kind-of-care") ? "13" : c.kindOfCare);
  if (ordinary) {
    x.leaf("FOR_POM", c.form);
    writeCareDetails(x, c);
  }
  x.leaf("LPU", r.organisation);
  // Only a unit code of exactly eight bytes is written; an empty or shorter one leaves the element
  // out.
  if (c.unit.size() == 8) {
    x.leaf("LPU_1", c.unit);
  }
  if (ordinary) {
    x.leaf("PROFIL", c.profile);
    x.leaf("DET", c.child ? "1" : "0");
  }
  // The high-tech test is repeated because these dates follow the profile, apart from the kind and
  // method written earlier.
  if (!c.highTechKind.empty()) {
    x.leaf("TAL_D", iso(c.couponDate));
    x.leaf("TAL_P", iso(c.plannedDate));
  }
  if (isDispensary(r)) {
    x.leaf("VBR", "0");
  }
  x.leaf("NHISTORY", c.history);
  if (isDispensary(r)) {
    x.leaf("P_OTK", "0");
  }
  x.leaf("DATE_1", iso(c.start));
  x.leaf("DATE_2", iso(c.end));
  x.leaf("DS1", c.diagnosis);
  if (isDispensary(r)) {
    x.leaf("RSLT_D", c.examinationResult);
    x.leaf("PR_D_N", c.diagnosis == "Z00.0" ? "3" : "1");
  } else {
    // From 2018 a case paid by tariff group carries the medical board's decision.
    const bool boardDecision = r.period >= platform::encodeDate(2018, 1, 1) && c.payment == "33";
    // With payment "33" a period starting 1 March 2018 gets VK, one starting 1 December 2017 does
    // not. The fault shows only if the first record would have had VK.
    if (boardDecision && !(first && hasFault(r, "legacy-no-board-decision"))) {
      x.leaf("VK", "1");
    }
    x.leaf("RSLT", c.result);
    x.leaf("ISHOD", c.outcome);
    // The case stores a newer speciality code, so it is mapped to the older classifier that
    // VERS_SPEC names.
    x.leaf("PRVS", codes::oldSpecialityOf(c.speciality).recid);
    x.leaf("VERS_SPEC", "V015");
    x.leaf("DOLGNOST", c.post);
    x.leaf("IDDOKT", c.doctor);
    if (!c.specialCase.empty()) {
      x.leaf("OS_SLUCH", c.specialCase);
    }
  }
  x.leaf("IDSP", c.payment);
  x.leaf("TARIF", money(c.tariff));
  x.leaf("SUMV", money(c.sum));
  if (isInsurer(r)) {
    Kopecks sanctioned = 0;
    for (const auto& s : c.sanctions) {
      sanctioned += s.sum;
    }
    x.leaf("OPLATA", c.paid);
    x.leaf("SUMP", money(c.accepted));
    // Without sanctions both the total and the SANK blocks are absent, though OPLATA and SUMP are
    // still written.
    if (!c.sanctions.empty()) {
      x.leaf("SANK_IT", money(sanctioned));
      for (const auto& s : c.sanctions) {
        writeSanction(x, s);
      }
    }
  }
  for (const auto& u : c.services) {
    writeService(x, u, c, r);
  }
  x.close();
}

}  // namespace

std::string sluchMainFileBytes(const Registry& r) {
  XmlWriter x(FileEncoding::Cp1251);
  writeFileHead(x, r, true);
  writeAccount(x, r);
  bool first = true;
  for (const auto& record : r.records) {
    x.open("ZAP");
    x.leaf("N_ZAP", record.number);
    x.leaf("PR_NOV", "0");
    writePatient(x, record, r);
    writeCase(x, record, r, first);
    x.close();
    first = false;
  }
  // Closes the root element, still open since writeFileHead.
  x.close();
  // The writer returns a reference to its own buffer; returning by value copies it before x is
  // destroyed.
  return x.bytes();
}

}  // namespace flk::gen
