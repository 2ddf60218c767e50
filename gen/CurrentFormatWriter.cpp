/*
 * Turns a generated Registry into the bytes of its main XML file in Cp1251. mainFileBytes derives
 * one Shape from the registry and hands it down with the writer, and the functions decide by kind,
 * version and period which elements to put out. Output is streamed, so the order of calls is the
 * order of elements in the file. Faults requested by name are planted during writing, some of them
 * only in the first record, which is why a first flag travels with the calls.
 */
#include "gen/Faults.h"
#include "gen/RegistryFiles.h"
#include "gen/XmlWriter.h"

#include <cstdio>

namespace flk::gen {

namespace {

using platform::DateTime;
using platform::encodeDate;
using platform::formatIsoDate;

// What the checks know about the file from its name and period, which decides the elements the
// registry of that kind carries.
struct Shape {
  bool registryAccount = false;  // H: ordinary registry of medical care
  bool oncology = false;         // C
  bool highTech = false;         // T
  bool dispensary = false;       // D.
  bool insurer = false;
  int version = 310;
  DateTime period = 0;

  // The month itself counts: a period of 1 July 2021 passes from(2021, 7), one of 1 June 2021 does
  // not.
  bool from(int y, int m) const { return period >= encodeDate(y, m, 1); }
};

Shape shapeOf(const Registry& r) {
  Shape s;
  s.registryAccount = r.options.kind == "H";
  s.oncology = r.options.kind == "C";
  s.highTech = r.options.kind == "T";
  s.dispensary = isDispensary(r);
  s.insurer = isInsurer(r);
  s.version = r.versionNumber;
  s.period = r.period;
  return s;
}

std::string iso(DateTime value) {
  return formatIsoDate(value);
}

// Conditions 1 and 2 both count as a stay with beds; this decides whether PODR, PROFIL_K, P_PER
// and KD are written.
bool hospital(const CaseData& c) {
  return c.conditions == 1 || c.conditions == 2;
}

void writeReferral(XmlWriter& x, const OncologyReferral& referral, const Registry& r) {
  x.open("NAPR");
  x.leaf("NAPR_DATE", iso(referral.date));
  x.leaf("NAPR_MO", r.organisation);
  x.leaf("NAPR_V", referral.kind);
  if (!referral.method.empty()) {
    x.leaf("MET_ISSL", referral.method);
  }
  x.leaf("NAPR_USL", referral.service);
  x.close();
}

void writeInjection(XmlWriter& x, const Injection& injection) {
  x.open("INJ");
  x.leaf("DATE_INJ", iso(injection.date));
  x.leaf("KV_INJ", injection.injected);
  x.leaf("KIZ_INJ", injection.used);
  x.leaf("S_INJ", injection.unitCost);
  x.leaf("SV_INJ", injection.injectedCost);
  x.leaf("SIZ_INJ", injection.usedCost);
  if (!injection.reduced.empty()) {
    x.leaf("RED_INJ", injection.reduced);
  }
  x.close();
}

void writeDrugTherapy(XmlWriter& x, const OncologyBlock& o, const Shape& s) {
  x.open("ONK_USL");
  x.leaf("USL_TIP", "2");
  x.leaf("LEK_TIP_L", "1");
  x.leaf("LEK_TIP_V", "1");
  for (const DrugLine& drug : o.drugs) {
    x.open("LEK_PR");
    x.leaf("REGNUM", drug.regnum);
    if (s.from(2025, 1) && !drug.supplementaryNumber.empty()) {
      x.leaf("REGNUM_DOP", drug.supplementaryNumber);
    }
    x.leaf("CODE_SH", drug.scheme);
    for (const Injection& injection : drug.injections) {
      // From 2025 each injection is a block with quantities and costs. Before that only its date
      // is written, as a DATE_INJ repeated directly under LEK_PR.
      if (s.from(2025, 1)) {
        writeInjection(x, injection);
      } else {
        x.leaf("DATE_INJ", iso(injection.date));
      }
    }
    x.close();
  }
  x.close();
}

// The case must have its oncology block, since it is dereferenced unchecked; writeStay tests for
// it before calling. Referral and consilium are written as siblings ahead of ONK_SL, not inside
// it.
void writeOncology(XmlWriter& x, const CaseData& c, const Registry& r, const Shape& s) {
  const OncologyBlock& o = *c.oncology;
  if (o.referral) {
    writeReferral(x, *o.referral, r);
  }
  if (o.consilium) {
    x.open("CONS");
    x.leaf("PR_CONS", "1");
    x.leaf("DT_CONS", iso(o.consiliumDate));
    x.close();
  }
  x.open("ONK_SL");
  x.leaf("DS1_T", "0");
  if (!o.stage.empty()) {
    x.leaf("STAD", o.stage);
  }
  x.leaf("ONK_T", o.tumour);
  x.leaf("ONK_N", o.nodes);
  x.leaf("ONK_M", o.metastases);
  if (o.diagnostics) {
    x.open("B_DIAG");
    if (s.version > 310) {
      x.leaf("DIAG_DATE", iso(c.start));
    }
    x.leaf("DIAG_TIP", "1");
    x.leaf("DIAG_CODE", o.diagnosticCode);
    x.leaf("DIAG_RSLT", o.diagnosticResult);
    if (s.version > 310) {
      x.leaf("REC_RSLT", "1");
    }
    x.close();
  }
  if (!o.markerResult.empty()) {
    x.open("B_DIAG");
    if (s.version > 310) {
      x.leaf("DIAG_DATE", iso(c.start));
    }
    x.leaf("DIAG_TIP", "2");
    x.leaf("DIAG_CODE", "1");
    x.leaf("DIAG_RSLT", o.markerResult);
    if (s.version > 310) {
      x.leaf("REC_RSLT", "1");
    }
    x.close();
  }
  if (s.version > 310) {
    // The surgery block is written even without a surgery type, in which case HIR_TIP is left out.
    // The drug block follows it only if there are drugs.
    x.open("ONK_USL");
    x.leaf("USL_TIP", "1");
    if (!o.surgeryType.empty()) {
      x.leaf("HIR_TIP", o.surgeryType);
    }
    x.close();
    if (!o.drugs.empty()) {
      writeDrugTherapy(x, o, s);
    }
  }
  x.close();
}

void writePrescription(XmlWriter& x, const Prescription& p, const Shape& s) {
  x.open("NAZ");
  x.leaf("NAZ_N", "1");
  x.leaf("NAZ_R", p.kind);
  // Only the element name changes in August 2021; the value is the doctor's speciality under
  // either name.
  x.leaf(s.from(2021, 8) ? "NAZ_IDDOKT" : "NAZ_SP", p.doctorSpeciality);
  if (!p.method.empty()) {
    x.leaf("NAZ_V", p.method);
  }
  x.close();
}

void writeTariffGroup(XmlWriter& x, const CaseData& c, const Registry& r, const Shape& s) {
  x.open("KSG_KPG");
  x.leaf("N_KSG", c.tariffGroup);
  x.leaf("VER_KSG", std::to_string(r.options.year));
  x.leaf("KSG_PG", "0");
  x.leaf("KOEF_Z", c.coefficient);
  x.leaf("KOEF_UP", "1");
  x.leaf("BZTSZ", money(c.baseRate));
  x.leaf("KOEF_D", "1");
  x.leaf("KOEF_U", "1");
  if (s.from(2024, 1)) {
    x.leaf("K_ZP", "1");
  }
  x.leaf("SL_K", "0");
  x.close();
}

void writeService(XmlWriter& x, const ServiceLine& u, const Registry& r, const Shape& s,
                  bool faultyDate) {
  x.open("USL");
  x.leaf("IDSERV", u.id);
  x.leaf("LPU", r.organisation);
  if (!s.dispensary) {
    x.leaf("PROFIL", u.profile);
    if (!u.intervention.empty()) {
      x.leaf("VID_VME", u.intervention);
    }
    x.leaf("DET", u.child ? "1" : "0");
  }
  // The planted fault puts the date in the short form instead of ISO, in DATE_IN alone; DATE_OUT
  // stays well formed.
  if (faultyDate) {
    x.leaf("DATE_IN", platform::formatShortDate(u.dateIn));
  } else {
    x.leaf("DATE_IN", iso(u.dateIn));
  }
  x.leaf("DATE_OUT", iso(u.dateOut));
  if (s.dispensary) {
    x.leaf("P_OTK", "0");
  } else {
    x.leaf("DS", u.diagnosis);
  }
  x.leaf("CODE_USL", u.code);
  // The count is left out in just one case: a dispensary registry with a version above 310.
  if (s.version <= 310 || !s.dispensary) {
    x.leaf("KOL_USL", u.count);
  }
  if (u.tariff > 0) {
    x.leaf("TARIF", money(u.tariff));
  }
  x.leaf("SUMV_USL", money(u.sum));
  // There are three ways to name the doctor. Ordinary registries from 2022 use a MR_USL_N block.
  // Oncology, high-tech and earlier ordinary ones write PRVS directly, with CODE_MD only if a
  // staff file goes along. Dispensary services name no doctor in either period, though their flag
  // is set from 2022.
  const bool staffList = (s.registryAccount || s.dispensary) && s.from(2022, 1);
  if (staffList) {
    if (u.device && s.registryAccount) {
      x.open("MED_DEV");
      x.leaf("DATE_MED", iso(u.device->date));
      x.leaf("CODE_MEDDEV", u.device->code);
      x.leaf("NUMBER_SER", u.device->serial);
      x.close();
    }
    if (!s.dispensary) {
      x.open("MR_USL_N");
      x.leaf("MR_N", "1");
      x.leaf("PRVS", u.speciality);
      x.leaf("CODE_MD", u.doctor);
      x.close();
    }
  } else if (!s.dispensary) {
    x.leaf("PRVS", u.speciality);
    if (r.options.staffFile) {
      x.leaf("CODE_MD", u.doctor);
    }
  }
  x.close();
}

void writeSanction(XmlWriter& x, const Sanction& sanction, const Shape& s) {
  x.open("SANK");
  x.leaf("S_CODE", sanction.code);
  x.leaf("S_SUM", money(sanction.sum));
  x.leaf("S_TIP", sanction.type);
  x.leaf("S_OSN", sanction.reason);
  if (s.version > 310) {
    x.leaf("DATE_ACT", iso(sanction.actDate));
    x.leaf("NUM_ACT", sanction.actNumber);
  }
  x.leaf("S_IST", "1");
  x.close();
}

void writeStay(XmlWriter& x, const CaseData& c, const Registry& r, const Shape& s, bool first) {
  x.open("SL");
  x.leaf("SL_ID", c.stayId);
  if (s.highTech) {
    x.leaf("VID_HMP", c.highTechKind);
    x.leaf("METOD_HMP", c.highTechMethod);
    if (s.from(2021, 1)) {
      x.leaf("GRUP_HGR", "12");
    }
  }
  // The unit code of the current format has eight characters; shorter codes are left out.
  if (c.unit.size() == 8) {
    x.leaf("LPU_1", c.unit);
  }
  if (!s.dispensary) {
    if (hospital(c)) {
      x.leaf("PODR", "ОТД01");
    }
    x.leaf("PROFIL", c.profile);
    if (hospital(c)) {
      x.leaf("PROFIL_K", c.bedProfile);
    }
    x.leaf("DET", c.child ? "1" : "0");
  }
  if (!c.purpose.empty() && (s.registryAccount || s.oncology)) {
    x.leaf("P_CEL", c.purpose);
  }
  if (s.highTech) {
    x.leaf("TAL_D", iso(c.couponDate));
    x.leaf("TAL_NUM", c.couponNumber);
    x.leaf("TAL_P", iso(c.plannedDate));
  }
  // This fault drops NHISTORY from the first record only, leaving the other records intact.
  if (!(first && hasFault(r, "missing-element"))) {
    x.leaf("NHISTORY", c.history);
  }
  const bool stayDetails = s.registryAccount || s.oncology;
  if (stayDetails && hospital(c)) {
    x.leaf("P_PER", "1");
  }
  x.leaf("DATE_1", iso(c.start));
  x.leaf("DATE_2", iso(c.end));
  if (stayDetails && hospital(c)) {
    x.leaf("KD", std::to_string(c.bedDays));
  }
  x.leaf("DS1", c.diagnosis);
  if (s.dispensary) {
    x.leaf("PR_D_N", c.diagnosis == "Z00.0" ? "3" : "1");
  }
  if (!s.dispensary && !c.accompanying.empty()) {
    x.leaf("DS2", c.accompanying);
  }
  if (s.version > 310 && !s.dispensary && !c.character.empty()) {
    x.leaf("C_ZAB", c.character);
  }
  if (s.oncology && s.version > 310) {
    x.leaf("DS_ONK", "0");
  }
  if (s.dispensary && c.prescription) {
    writePrescription(x, *c.prescription, s);
  }
  if (c.oncology && s.version > 310) {
    writeOncology(x, c, r, s);
  }
  if (!s.dispensary && !c.tariffGroup.empty()) {
    writeTariffGroup(x, c, r, s);
  }
  if (!s.dispensary) {
    x.leaf("PRVS", c.speciality);
    x.leaf("VERS_SPEC", "V021");
    x.leaf("DOLGNOST", c.post);
    x.leaf("IDDOKT", c.doctor);
  }
  x.leaf("TARIF", money(c.tariff));
  x.leaf("SUM_M", money(c.sum));
  // Up to version 310 sanctions belong to the stay; above it writeCase puts them on the case. The
  // two tests exclude each other, so a sanction is never written twice, and neither applies unless
  // the registry is an insurer's.
  if (s.insurer && s.version < 311) {
    for (const auto& sanction : c.sanctions) {
      writeSanction(x, sanction, s);
    }
  }
  // Cleared after one service, so the fault shows in a single DATE_IN. A first case without
  // services would carry no bad date.
  bool faultyDate = first && hasFault(r, "bad-date");
  for (const auto& u : c.services) {
    writeService(x, u, r, s, faultyDate);
    faultyDate = false;
  }
  x.close();
}

// The fault adds 10000 kopecks, so a case of 1500.00 shows 1600.00 in SUMV while its stay keeps
// SUM_M 1500.00. writeAccount sums through this function too, so the account total still agrees
// with the cases and only that one mismatch appears.
Kopecks caseSum(const CaseData& c, const Registry& r, bool first) {
  return c.sum + (first && hasFault(r, "wrong-case-sum") ? 10000 : 0);
}

void writeCase(XmlWriter& x, const CaseData& c, const Registry& r, const Shape& s, bool first) {
  x.open("Z_SL");
  x.leaf("IDCASE", c.idcase);
  // Periods before July 2021 make dispensary registries carry IDCASE_MO and STAT as well; the
  // other kinds write both in any period.
  const bool early = !s.from(2021, 7);
  if (!s.dispensary || early) {
    x.leaf("IDCASE_MO", r.organisation + "-" + c.idcase);
  }
  if (!s.dispensary) {
    x.leaf("USL_OK", std::to_string(c.conditions));
  }
  x.leaf("VIDPOM", c.kindOfCare);
  if (!s.dispensary) {
    x.leaf("FOR_POM", c.form);
  }
  if (!s.dispensary || early) {
    x.leaf("STAT", "1");
  }
  if (!s.dispensary && !c.referralOrganisation.empty()) {
    x.leaf("NPR_MO", c.referralOrganisation);
    x.leaf("NPR_DATE", iso(c.referralDate));
  }
  x.leaf("LPU", r.organisation);
  if (s.dispensary) {
    x.leaf("VBR", "0");
  }
  x.leaf("DATE_Z_1", iso(c.start));
  x.leaf("DATE_Z_2", iso(c.end));
  if (s.dispensary) {
    x.leaf("P_OTK", "0");
    x.leaf("RSLT_D", c.examinationResult);
  } else {
    if (c.bedDays > 0) {
      x.leaf("KD_Z", std::to_string(c.bedDays));
    }
    x.leaf("RSLT", c.result);
    x.leaf("ISHOD", c.outcome);
    if (!c.specialCase.empty()) {
      x.leaf("OS_SLUCH", c.specialCase);
    }
  }
  writeStay(x, c, r, s, first);
  x.leaf("IDSP", c.payment);
  x.leaf("SUMV", money(caseSum(c, r, first)));
  if (s.insurer) {
    x.leaf("OPLATA", c.paid);
    x.leaf("SUMP", money(c.accepted));
    if (s.version > 310) {
      for (const auto& sanction : c.sanctions) {
        writeSanction(x, sanction, s);
      }
    }
  }
  if (first && hasFault(r, "unknown-element")) {
    x.leaf("EXTRA_INFO", "1");
  }
  x.close();
}

// Totals are gathered over all records before anything is written, because SCHET precedes them in
// the file. The first flag must fall on the same record as in mainFileBytes, or the total would
// not match the altered case.
void writeAccount(XmlWriter& x, const Registry& r, const Shape& s) {
  Kopecks total = 0;
  Kopecks accepted = 0;
  Kopecks sanctions = 0;
  bool first = true;
  for (const auto& record : r.records) {
    total += caseSum(record.care, r, first);
    accepted += record.care.accepted;
    for (const auto& sanction : record.care.sanctions) {
      sanctions += sanction.sum;
    }
    first = false;
  }
  // Here the cases stay right and only SUMMAV is off, by 100.00.
  if (hasFault(r, "wrong-sum")) {
    total += 10000;
  }
  writeAccountHead(x, r);
  if (!s.dispensary || !s.from(2021, 7)) {
    x.leaf("PR_NOV", "0");
  }
  x.leaf("SUMMAV", money(total));
  if (s.insurer) {
    x.leaf("SUMMAP", money(accepted));
    x.leaf("SANK_MEK", money(sanctions));
    x.leaf("SANK_MEE", money(0));
    x.leaf("SANK_EKMP", money(0));
  }
  if (s.dispensary) {
    x.leaf("DISP", r.dispensaryKind);
  }
  // Closes the SCHET element that writeAccountHead left open.
  x.close();
}

// record.person is used as an index into r.persons without a check, so it must be valid for this
// registry.
void writePatient(XmlWriter& x, const RecordData& record, const Registry& r, const Shape& s,
                  bool first) {
  const Person& p = r.persons[record.person];
  x.open("PACIENT");
  x.leaf("ID_PAC", p.id);
  x.leaf("VPOLIS", p.policyKind);
  // SPOLIS appears only as this fault; the number below comes from the temporary one for policy
  // kind 2 and from the regular policy otherwise.
  if (first && hasFault(r, "policy-series")) {
    x.leaf("SPOLIS", "АБ");
  }
  x.leaf("NPOLIS", p.policyKind == "2" ? p.temporaryNumber : p.policy);
  x.leaf("SMO", record.insurer);
  x.leaf("NOVOR", p.newbornSign);
  if (s.from(2025, 1)) {
    x.leaf("SOC", "000");
  }
  x.close();
}

}  // namespace

// Closes ZGLV but leaves ZL_LIST open, so the caller goes on with its content and has to close the
// root itself.
void writeFileHead(XmlWriter& x, const Registry& r, bool withRecordCount) {
  x.open("ZL_LIST");
  x.open("ZGLV");
  x.leaf("VERSION", r.version);
  x.leaf("DATA", iso(r.accountDate));
  x.leaf("FILENAME", hasFault(r, "wrong-filename") ? r.baseName + "X" : r.baseName);
  if (withRecordCount) {
    x.leaf("SD_Z", std::to_string(r.records.size()));
  }
  x.close();
}

// Leaves SCHET open so that the caller can add its own sums before closing it.
void writeAccountHead(XmlWriter& x, const Registry& r) {
  x.open("SCHET");
  // Derived from the seed, so the same options give the same code: seed 12345 gives 22345. With a
  // non-negative seed the result lies between 10000 and 90009999.
  x.leaf("CODE", std::to_string(10000 + r.options.seed % 90000000));
  x.leaf("CODE_MO", r.organisation);
  x.leaf("YEAR", std::to_string(r.options.year));
  x.leaf("MONTH", std::to_string(r.options.month));
  x.leaf("NSCHET", std::to_string(r.options.month) + "-" + std::to_string(r.options.packet));
  x.leaf("DSCHET", platform::formatIsoDate(r.accountDate));
  if (!r.payer.empty()) {
    x.leaf("PLAT", r.payer);
  }
}

// Works on whole kopecks without floating point, so nothing is rounded; the padding matters, as
// 150005 must give 1500.05 and not 1500.5.
std::string money(Kopecks value) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", value / 100, value % 100);
  return text;
}

// Head, account and records must follow in this order. Only the first record is passed first =
// true, which confines the single-record faults to it. The last close ends ZL_LIST, opened in
// writeFileHead, and has to come before the bytes are taken.
std::string mainFileBytes(const Registry& r) {
  const Shape s = shapeOf(r);
  XmlWriter x(FileEncoding::Cp1251);
  writeFileHead(x, r, s.from(2017, 1));
  writeAccount(x, r, s);
  bool first = true;
  for (const auto& record : r.records) {
    x.open("ZAP");
    x.leaf("N_ZAP", record.number);
    x.leaf("PR_NOV", "0");
    writePatient(x, record, r, s, first);
    writeCase(x, record.care, r, s, first);
    x.close();
    first = false;
  }
  x.close();
  return x.bytes();
}

}  // namespace flk::gen
