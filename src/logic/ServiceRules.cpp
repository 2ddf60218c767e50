/*
 * Checks single fields of a case and its services, and records each breach through AddError with a
 * message, a category and an error code. A rule receives the element it judges and climbs from it
 * to the enclosing USL, SL or Z_SL for the values it compares with. InterventionRules differs: it
 * receives the USL itself, because the field it asks for is the one that is absent. Some rules
 * also depend on state of the TFlk object, namely the patient, the region and the registry flags,
 * which must be set before they run.
 */
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "logic/Dates.h"
#include "logic/Filled.h"
#include "logic/Flk.h"
#include "logic/FlkHelpers.h"
#include "platform/Regex.h"

// Rules on the services of a case, their tariffs and dates, units of care, medical devices and
// interventions, the doctor's speciality and code, and numeric fields of drug and coefficient
// blocks.
namespace flk::logic {

using base::JournalCode;
namespace {

// Specialities that may not be given for high-tech care.
constexpr std::array<long long, 28> kVmpExcludedSpecialities = {
    1,  7,  14, 16, 29, 30, 34, 42, 51, 52, 53, 54, 63,  64,
    67, 73, 74, 82, 83, 85, 86, 88, 96, 97, 98, 99, 234, 280};

// Kinds of care that are high-tech.
constexpr std::array<long long, 6> kVmpKinds = {11, 12, 13, 31, 32, 33};

// N is deduced from the array, so lists of different length share this linear search, and their
// values need no order.
template <std::size_t N>
bool contains(const std::array<long long, N>& values, long long value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// Both sides of a tariff comparison go through this rounding, so a difference smaller than a cent
// does not decide the result.
platform::Currency moneyOf(std::string_view text) {
  return platform::roundToCent(platform::currencyOr0(text));
}

// The service (USL) that holds the element, directly or through MR_USL_N.
xml::Node serviceOf(xml::Node element) {
  // Just the MR_USL_N wrapper is skipped; under another name the direct parent is returned as it
  // is.
  const xml::Node parent = element.parent();
  return std::string_view(parent.name()) == "MR_USL_N" ? parent.parent() : parent;
}

}  // namespace

// USL_OK lies one level above SL, while SUM_M stands in SL beside the tariff. Cases with USL_OK 1
// or 2 are exempt. For the others equality passes: with USL_OK=3 and SUM_M=500.00, a tariff of
// 500.00 is accepted and 500.01 is an error.
void TFlk::CaseTariffRule(xml::Node element) {
  const xml::Node sl = element.parent();
  const long long uslOk = xml::readInteger(sl.parent(), "USL_OK");
  if (uslOk != 1 && uslOk != 2 &&
      moneyOf(xml::text(element)) > moneyOf(xml::readString(sl, "SUM_M"))) {
    AddError("Значение поля должно быть не больше SUM_M", JournalCode::Logic, "006F.00.0460");
  }
}

void TFlk::VmpSpecialityRule(xml::Node element) {
  const long long vidpom = xml::readInteger(element.parent().parent(), "VIDPOM");
  // Both lists must match: VIDPOM=32 with speciality 7 is an error, while VIDPOM=32 with
  // speciality 2, or VIDPOM=14 with speciality 7, passes.
  if (contains(kVmpKinds, vidpom) &&
      contains(kVmpExcludedSpecialities, xml::textAsInteger(element))) {
    AddError("Несоответствие специальности виду оказываемой медицинской помощи", JournalCode::Logic,
             "003K.00.0490");
  }
}

void TFlk::ServiceTariffRule(xml::Node element) {
  const xml::Node usl = element.parent();
  if (moneyOf(xml::text(element)) > moneyOf(xml::readString(usl, "SUMV_USL"))) {
    // PROFIL and IDSP do not affect the decision and are read just for the message; IDSP is found
    // two levels above USL.
    AddError("Значение поля должно быть не более SUMV_USL. Профиль " +
                 std::to_string(xml::readInteger(usl, "PROFIL")) + ", способ оплаты " +
                 xml::readString(usl.parent().parent(), "IDSP"),
             JournalCode::Logic, "002K.00.0570");
  }
}

void TFlk::ServiceCountRule(xml::Node element) {
  if (ToFloat(xml::text(element)) == 0) {
    AddError("Нулевые значения KOL_USL не допускаются", JournalCode::Logic, "003F.00.2940");
  }
}

void TFlk::ServiceStartRule(xml::Node element) {
  const xml::Node end = filledChild(element.parent(), "DATE_OUT");
  // Without a filled DATE_OUT there is nothing to compare with, so the rule stays silent; equal
  // dates pass.
  if (end && StrToDate(xml::text(element)) > StrToDate(xml::text(end))) {
    AddError("Значение поля не должно быть больше DATE_OUT", JournalCode::Logic, "006F.00.0550");
  }
}

void TFlk::ServiceEndRule(xml::Node element) {
  // The end of the case belongs to SL, hence two steps up from the service's own date.
  const xml::Node caseEnd = filledChild(element.parent().parent(), "DATE_2");
  if (caseEnd && StrToDate(xml::text(element)) > StrToDate(xml::text(caseEnd))) {
    AddError("Значение поля не должно быть больше DATE_2", JournalCode::Logic, "006F.00.0560");
  }
}

void TFlk::UnitsOfCareRule(xml::Node element) {
  const xml::Node sl = element.parent();
  const xml::Node zsl = sl.parent();
  // All three conditions come before the count: payment method 28, USL_OK=3 and a profile that is
  // not dental.
  if (xml::readInteger(zsl, "IDSP") != 28 || xml::readInteger(zsl, "USL_OK") != 3 ||
      IsDentalProfile(static_cast<int>(xml::readInteger(sl, "PROFIL")))) {
    return;
  }
  // Counts the USL elements directly under this SL. The comparison is exact, so with three
  // services ED_COL must read as 3, and 2.5 fails for every count.
  const auto services = std::distance(sl.children("USL").begin(), sl.children("USL").end());
  if (ToFloat(xml::text(element)) != static_cast<double>(services)) {
    AddError(
        "ED_COL должно равняться количеству элементов USL, входящих в случай (правило не "
        "применяется к стоматологическим профилям) при IDSP=28 и USL_OK=3",
        JournalCode::Logic, "003K.00.0560");
  }
}

void TFlk::ObstetricsSpecialityRule(xml::Node element) {
  const xml::Node usl = element.parent();
  // The age is taken at DATE_2 of the case, not today. An age of 0 passes whatever the sex, so the
  // speciality is accepted for a newborn boy.
  if (xml::textAsInteger(element) == 2 && patInfo_.W != 2 &&
      AgeInYears(patInfo_.DR, StrToDate(xml::readString(usl.parent(), "DATE_2"))) > 0) {
    AddError(
        "Значение специальности врача «Акушерство и гинекология» должно применяться только для "
        "пола пациента W=2, услуга " +
            xml::readString(usl, "CODE_USL"),
        JournalCode::Format, "003K.00.0901");
  }
}

void TFlk::MedicalDeviceRule(xml::Node element) {
  const std::string code = xml::text(element);
  // The T054 book decides which service codes need a device; MED_DEV is looked for beside the
  // code, under the same parent.
  if (CodeInNsi("T054", code) && !xml::nodeByName(element.parent(), "MED_DEV")) {
    AddError("Услуга " + code + " требует обязательного заполнение сведений о мед. изделиях",
             JournalCode::Logic, "003F.00.3230");
  }
}

void TFlk::InjectionCountRule(xml::Node element) {
  if (ToFloat(xml::text(element)) == 0) {
    AddError("Некорректное значение количества введений назначенного лекарственного препарата",
             JournalCode::Logic, "003F.00.3220");
  }
}

void TFlk::RefusedServiceRule(xml::Node element) {
  // The element's mere presence is the breach once the service has P_OTK=1, so its value is never
  // read. The name then picks the error code: PRVS has its own, other elements share the second.
  if (xml::readInteger(serviceOf(element), "P_OTK") != 1) {
    return;
  }
  const bool speciality = std::string_view(element.name()) == "PRVS";
  AddError("элемент должен отсутствовать при выполнении условия \"P_OTK=1\"", JournalCode::Logic,
           speciality ? "003F.00.2963" : "003F.00.2973");
}

void TFlk::DoctorCodeRule(xml::Node element) {
  // Static, so the pattern is compiled once. The anchors make it cover the whole text: 1 to 25
  // Latin letters or digits, which an empty code fails. Ryazan is exempt.
  static const platform::Regex kDoctorCode("^[A-Za-z0-9]{1,25}$");
  if (regionCode_ != Region::Ryazan && !kDoctorCode.search(xml::text(element))) {
    AddError("Допустимы цифры, строчные и прописные буквы латинского алфавита", JournalCode::Logic,
             "004F.00.1511");
  }
}

void TFlk::CoefficientRule(xml::Node element) {
  // The bound itself is allowed: 1 passes, 0.99 is an error.
  if (ToFloat(xml::text(element)) < 1) {
    AddError("Некорректное заначение K_ZP", JournalCode::Logic, "002F.00.0465");
  }
}

void TFlk::InterventionRules(xml::Node usl) {
  // A filled VID_VME satisfies every check below. Without it the checks run independently, so one
  // service can receive several errors.
  if (hasFilled(usl, "VID_VME")) {
    return;
  }
  const xml::Node sl = usl.parent();
  const xml::Node zsl = sl.parent();
  const long long idsp = xml::readInteger(zsl, "IDSP");
  const bool onk = hasFlag(TReesterFlag::rfOnk);
  const bool vpm = hasFlag(TReesterFlag::rfVPM);
  if (idsp == 28 && xml::readInteger(zsl, "VIDPOM") != 14 && xml::readInteger(zsl, "USL_OK") == 3) {
    AddError(
        "Для способа оплаты 28 требуется обязательное указание вида медицинского вмешательства "
        "(Z_SL->IDSP, USL->VID_VME)",
        JournalCode::Logic, "004F.00.1370");
  }
  // Needs neither the VIDPOM nor the USL_OK condition of the check above, so in a registry with
  // rfOnk an outpatient service may be reported by both.
  if (idsp == 28 && onk) {
    AddError(
        "Для тарифообразующих услуг (способ оплаты 28) требуется обязательное указание вида "
        "медицинского вмешательства (Z_SL->IDSP, USL->VID_VME)",
        JournalCode::Logic, "");
  }
  // The last check concerns oncology cases alone, so a case without ONK_SL ends here.
  const xml::Node onkSl = xml::nodeByName(sl, "ONK_SL");
  if (!onkSl) {
    return;
  }
  bool treatment = false;
  for (const xml::Node onkUsl : onkSl.children("ONK_USL")) {
    const long long type = xml::readInteger(onkUsl, "USL_TIP");
    // Types 1, 3 and 4 count under either flag, type 6 under rfOnk alone. With just rfVPM set,
    // USL_TIP=6 leaves treatment false and USL_TIP=3 makes it true. One matching ONK_USL is enough
    // for the whole case.
    const bool surgeryOrRadiation = type == 1 || type == 3 || type == 4;
    treatment =
        treatment || (onk && (surgeryOrRadiation || type == 6)) || (vpm && surgeryOrRadiation);
  }
  if (treatment && IsOncoDiagnosis(xml::readString(sl, "DS1"), xml::readString(sl, "DS2"))) {
    AddError(
        "Для онкологических диагнозов требуется обязательное указание вида медицинского "
        "вмешательства (Z_SL->IDSP, USL->VID_VME)",
        JournalCode::Logic, "");
  }
}

}  // namespace flk::logic
