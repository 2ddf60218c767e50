/*
 * Turns a Registry into the bytes of a main file in Windows-1251. legacyMainFileBytes writes the
 * head and the account, then one ZAP per record with the patient and the case, and the period
 * decides which of the two case layouts is used. Elements appear in the order of the calls, so
 * moving a line changes the file's structure. Value faults are expected to be in the registry
 * already, while structural ones are planted here, on the first record or the account.
 */
#include "gen/Codes.h"
#include "gen/Faults.h"
#include "gen/RegistryFiles.h"
#include "gen/XmlWriter.h"

#include <openssl/evp.h>

#include <cstdio>

// Main files of versions 2.1 and 3.0, which the window's own format reading checks element by
// element against its block tables: cases as SLUCH before July 2018, as Z_SL with SL from then on.
namespace flk::gen {

namespace {

using platform::DateTime;

std::string iso(DateTime value) {
  return platform::formatIsoDate(value);
}

// Strict comparison with the first day of the month: for 2018 and 7, a period of 1 June 2018 gives
// true and 1 July 2018 gives false.
bool before(const Registry& r, int year, int month) {
  return r.period < platform::encodeDate(year, month, 1);
}

// Gives two upper-case digits per digest byte, 32 characters for MD5. The zero padding matters:
// byte 10 must become 0A, or the text would be shorter and ambiguous.
std::string md5Upper(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  std::string hex;
  // Room for two digits and the terminating zero that snprintf writes.
  char pair[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(pair, sizeof pair, "%02X", digest[i]);
    hex += pair;
  }
  return hex;
}

// The identification mark of a case: the digest of the policy and the end date of the case.
std::string identification(const Person& p, const CaseData& c) {
  // The policy and the short-form date are joined without a separator, so the digest depends on
  // this exact order and date format; the ISO form would give another mark.
  return "HASH=" + md5Upper(p.policy + platform::formatShortDate(c.end));
}

// Conditions 1 and 2 both count as hospital care here, which decides whether the stay gets its
// department, bed profile, transfer and bed-day elements.
bool hospital(const CaseData& c) {
  return c.conditions == 1 || c.conditions == 2;
}

void writeAccount(XmlWriter& x, const Registry& r) {
  Kopecks total = 0;
  Kopecks accepted = 0;
  for (const auto& record : r.records) {
    total += record.care.sum;
    accepted += record.care.accepted;
  }
  // Raised after the loop, so the cases keep their own sums and the account total alone disagrees
  // with them.
  if (hasFault(r, "wrong-sum")) {
    total += 10000;
  }
  writeAccountHead(x, r);
  x.leaf("EMAIL", "oms@mo" + r.organisation + ".ru");
  x.leaf("PR_NOV", "0");
  x.leaf("SUMMAV", money(total));
  if (isInsurer(r)) {
    x.leaf("SUMMAP", money(accepted));
  }
  // Closes the account element, which writeAccountHead has to leave open for the leaves above.
  x.close();
}

void writePatient(XmlWriter& x, const RecordData& record, const Registry& r) {
  const Person& p = r.persons[record.person];
  x.open("PACIENT");
  x.leaf("ID_PAC", p.id);
  x.leaf("VPOLIS", "3");
  x.leaf("NPOLIS", p.policy);
  x.leaf("SMO", record.insurer);
  x.leaf("REGION", "09");
  x.leaf("NOVOR", "0");
  x.close();
}

void writeServiceOld(XmlWriter& x, const ServiceLine& u, const CaseData& c, std::size_t number,
                     bool faultyDate) {
  const auto old = codes::oldSpecialityOf(u.speciality);
  x.open("USL");
  x.leaf("NUM", std::to_string(number));
  x.leaf("IDUSL", u.id);
  x.leaf("PROFIL", u.profile);
  x.leaf("LPU_POD", c.unit);
  x.leaf("DET", u.child ? "1" : "0");
  // The fault changes the notation and not the day, and DATE_OUT stays in ISO form, so just one
  // element is malformed.
  x.leaf("DATE_IN", faultyDate ? platform::formatShortDate(u.dateIn) : iso(u.dateIn));
  x.leaf("DATE_OUT", iso(u.dateOut));
  x.leaf("DS", u.diagnosis);
  x.leaf("CODE_USL", u.code);
  x.leaf("KOL_USL", "1");
  x.leaf("DOLGNOST", c.post);
  // Uses the recid of the old speciality, whereas the case in writeCaseOld uses its code; the two
  // are not interchangeable.
  x.leaf("PRVS", old.recid);
  x.leaf("CODE_MD", u.doctor);
  x.leaf("SUMMA", money(u.sum));
  x.close();
}

void writeServiceNew(XmlWriter& x, const ServiceLine& u, const CaseData& c, const Registry& r,
                     std::size_t number, bool faultyDate) {
  x.open("USL");
  x.leaf("NUM", std::to_string(number));
  x.leaf("LPU", r.organisation);
  x.leaf("LPU_1", c.unit);
  x.leaf("PROFIL", u.profile);
  if (!u.intervention.empty()) {
    x.leaf("VID_VME", u.intervention);
  }
  x.leaf("DET", u.child ? "1" : "0");
  x.leaf("DATE_IN", faultyDate ? platform::formatShortDate(u.dateIn) : iso(u.dateIn));
  x.leaf("DATE_OUT", iso(u.dateOut));
  x.leaf("P_OTK", "0");
  x.leaf("DS", u.diagnosis);
  x.leaf("CODE_USL", u.code);
  x.leaf("KOL_USL", "1");
  if (u.tariff > 0) {
    x.leaf("TARIF", money(u.tariff));
  }
  x.leaf("SUMV_USL", money(u.sum));
  x.leaf("PRVS", u.speciality);
  x.leaf("CODE_MD", u.doctor);
  x.close();
}

void writeCaseOld(XmlWriter& x, const RecordData& record, const Registry& r, bool first) {
  const CaseData& c = record.care;
  const auto old = codes::oldSpecialityOf(c.speciality);
  x.open("SLUCH");
  x.leaf("IDCASE", c.idcase);
  x.leaf("IDCASE_MO", r.organisation + "-" + c.idcase);
  x.leaf("USL_OK", std::to_string(c.conditions));
  x.leaf("VIDPOM", c.kindOfCare);
  x.leaf("FOR_POM", c.form);
  x.leaf("STAT", "1");
  if (!c.referralOrganisation.empty()) {
    x.leaf("NPR_MO", c.referralOrganisation);
  }
  x.leaf("PODR", "ОТД01");
  x.leaf("LPU_POD", c.unit);
  x.leaf("PROFIL", c.profile);
  x.leaf("DET", c.child ? "1" : "0");
  // Leaves the element out altogether for the first record; later records keep theirs.
  if (!(first && hasFault(r, "missing-element"))) {
    x.leaf("NHISTORY", c.history);
  }
  x.leaf("DATE_1", iso(c.start));
  x.leaf("DATE_2", iso(c.end));
  x.leaf("DS1", c.diagnosis);
  x.leaf("RSLT", c.result);
  x.leaf("ISHOD", c.outcome);
  x.leaf("DOLGNOST", c.post);
  // With the fault, the planted speciality is written as it stands, because passing it through the
  // conversion to the old code could lose the unknown value.
  x.leaf("PRVS", first && hasFault(r, "unknown-code") ? c.speciality : old.code);
  x.leaf("IDDOKT", c.doctor);
  if (c.kindOfCare == "32") {
    x.leaf("OS_SLUCH", "12");
    x.leaf("VID_HMP", c.highTechKind);
    x.leaf("METOD_HMP", c.highTechMethod);
  }
  x.leaf("IDSP", c.payment);
  bool faultyDate = first && hasFault(r, "bad-date");
  std::size_t number = 1;
  for (const auto& u : c.services) {
    writeServiceOld(x, u, c, number++, faultyDate);
    // Cleared after the first service, so one date in the whole file is affected.
    faultyDate = false;
  }
  x.leaf("SUMV", money(c.sum));
  if (isInsurer(r)) {
    x.leaf("OPLATA", c.paid);
    x.leaf("SUMP", money(c.accepted));
  }
  x.leaf("COMENT_P", identification(r.persons[record.person], c));
  if (first && hasFault(r, "unknown-element")) {
    x.leaf("EXTRA_INFO", "1");
  }
  x.close();
}

void writeTariffGroup(XmlWriter& x, const CaseData& c, const Registry& r) {
  x.open("KSG_KPG");
  x.leaf("N_KSG", c.tariffGroup);
  x.leaf("VER_KSG", std::to_string(r.options.year));
  x.leaf("KSG_PG", "0");
  x.leaf("KOEF_Z", c.coefficient);
  x.leaf("KOEF_UP", "1");
  x.leaf("BZTSZ", money(c.baseRate));
  x.leaf("KOEF_D", "1");
  x.leaf("KOEF_U", "1");
  x.leaf("SL_K", "0");
  x.close();
}

// Writes the SL element nested in a Z_SL. Optional groups follow the data: an empty high-tech kind
// drops both the method and the coupon elements, and an empty tariff group drops KSG_KPG.
void writeStayNew(XmlWriter& x, const CaseData& c, const Registry& r, bool first) {
  x.open("SL");
  x.leaf("SL_ID", c.stayId);
  if (!c.highTechKind.empty()) {
    x.leaf("VID_HMP", c.highTechKind);
    x.leaf("METOD_HMP", c.highTechMethod);
  }
  x.leaf("LPU_1", c.unit);
  if (hospital(c)) {
    x.leaf("PODR", "ОТД01");
  }
  x.leaf("PROFIL", c.profile);
  if (hospital(c)) {
    x.leaf("PROFIL_K", c.bedProfile);
  }
  x.leaf("DET", c.child ? "1" : "0");
  if (!c.highTechKind.empty()) {
    x.leaf("TAL_D", iso(c.couponDate));
    x.leaf("TAL_NUM", c.couponNumber);
    x.leaf("TAL_P", iso(c.plannedDate));
  }
  if (!c.purpose.empty()) {
    x.leaf("P_CEL", c.purpose);
  }
  if (!(first && hasFault(r, "missing-element"))) {
    x.leaf("NHISTORY", c.history);
  }
  if (hospital(c)) {
    x.leaf("P_PER", "1");
  }
  x.leaf("DATE_1", iso(c.start));
  x.leaf("DATE_2", iso(c.end));
  if (hospital(c)) {
    x.leaf("KD", std::to_string(c.bedDays));
  }
  x.leaf("DS1", c.diagnosis);
  if (c.oncology) {
    x.leaf("DS_ONK", "0");
    x.open("ONK_SL");
    x.leaf("DS1_T", "0");
    x.leaf("STAD", c.oncology->stage);
    x.leaf("ONK_T", c.oncology->tumour);
    x.leaf("ONK_N", c.oncology->nodes);
    x.leaf("ONK_M", c.oncology->metastases);
    x.close();
  }
  if (!c.tariffGroup.empty()) {
    writeTariffGroup(x, c, r);
  }
  x.leaf("PRVS", c.speciality);
  x.leaf("VERS_SPEC", "V021");
  x.leaf("DOLGNOST", c.post);
  x.leaf("IDDOKT", c.doctor);
  x.leaf("TARIF", money(c.tariff));
  x.leaf("SUM_M", money(c.sum));
  // Sanctions are the insurer's findings, so a file that is not an insurer's omits them even when
  // the case holds some.
  if (isInsurer(r)) {
    for (const auto& s : c.sanctions) {
      x.open("SANK");
      x.leaf("S_CODE", s.code);
      x.leaf("S_SUM", money(s.sum));
      x.leaf("S_TIP", s.type);
      x.leaf("S_OSN", s.reason);
      x.leaf("S_IST", "1");
      x.close();
    }
  }
  bool faultyDate = first && hasFault(r, "bad-date");
  std::size_t number = 1;
  for (const auto& u : c.services) {
    writeServiceNew(x, u, c, r, number++, faultyDate);
    faultyDate = false;
  }
  x.close();
}

void writeCaseNew(XmlWriter& x, const RecordData& record, const Registry& r, bool first) {
  const CaseData& c = record.care;
  x.open("Z_SL");
  x.leaf("IDCASE", c.idcase);
  x.leaf("IDCASE_MO", r.organisation + "-" + c.idcase);
  x.leaf("USL_OK", std::to_string(c.conditions));
  x.leaf("VIDPOM", c.kindOfCare);
  x.leaf("FOR_POM", c.form);
  x.leaf("STAT", "1");
  if (!c.referralOrganisation.empty()) {
    x.leaf("NPR_MO", c.referralOrganisation);
    x.leaf("NPR_DATE", iso(c.referralDate));
  }
  x.leaf("LPU", r.organisation);
  x.leaf("DATE_Z_1", iso(c.start));
  x.leaf("DATE_Z_2", iso(c.end));
  // Depends on the number of days and not on the conditions, unlike KD inside the stay, so a
  // hospital case with zero days has KD but no KD_Z.
  if (c.bedDays > 0) {
    x.leaf("KD_Z", std::to_string(c.bedDays));
  }
  x.leaf("RSLT", c.result);
  x.leaf("ISHOD", c.outcome);
  // The stay must be written here, while Z_SL is open, so that it lands between the outcome and
  // the payment method.
  writeStayNew(x, c, r, first);
  x.leaf("IDSP", c.payment);
  x.leaf("SUMV", money(c.sum));
  if (isInsurer(r)) {
    // The total is summed from the same list that writeStayNew writes as SANK, so both agree: sums
    // of 500 and 250 give 750.
    Kopecks sanctioned = 0;
    for (const auto& s : c.sanctions) {
      sanctioned += s.sum;
    }
    x.leaf("OPLATA", c.paid);
    x.leaf("SUMP", money(c.accepted));
    x.leaf("SAN_KIT", money(sanctioned));
  }
  // Written just before the close, so the unexpected element is the last child of Z_SL and the
  // required ones keep their order.
  if (first && hasFault(r, "unknown-element")) {
    x.leaf("EXTRA_INFO", "1");
  }
  x.close();
}

}  // namespace

std::string legacyMainFileBytes(const Registry& r) {
  XmlWriter x(FileEncoding::Cp1251);
  writeFileHead(x, r, false);
  writeAccount(x, r);
  // Taken once from the period, so one file never mixes the two layouts: June 2018 still gives
  // SLUCH, July 2018 gives Z_SL.
  const bool cases = before(r, 2018, 7);
  bool first = true;
  for (const auto& record : r.records) {
    x.open("ZAP");
    x.leaf("N_ZAP", record.number);
    writePatient(x, record, r);
    if (cases) {
      writeCaseOld(x, record, r, first);
    } else {
      writeCaseNew(x, record, r, first);
    }
    x.close();
    // Cleared after the first record, whatever its content, which confines the faults planted by
    // the case writers to that record.
    first = false;
  }
  // Closes the root element that writeFileHead leaves open; the bytes must be taken after this.
  x.close();
  return x.bytes();
}

}  // namespace flk::gen
