/*
 * Decides at case level whether oncology data fits the diagnoses. The rules share
 * isOncologicalStay, which judges DS1 and DS2 together, and most of them combine it with the
 * suspicion sign or with the kind of registry. Some start from DS1 and step up to the case, the
 * others receive the case directly. They keep no state between calls and only report through
 * AddError, so their order among themselves does not matter.
 */
#include <string>

#include "logic/Filled.h"
#include "logic/Flk.h"
#include "logic/FlkHelpers.h"
#include "logic/OncoHelpers.h"

// Case-level oncology rules: whether a case is oncological and which oncology blocks, tariff and
// services it must or must not carry.
namespace flk::logic {

using base::JournalCode;
using onco::dsOnk;

namespace {

std::string ds1Of(xml::Node sl) {
  return xml::readString(sl, "DS1");
}

std::string ds2Of(xml::Node sl) {
  return xml::readString(sl, "DS2");
}

}  // namespace

// DS1 alone is not enough to decide: the accompanying diagnosis is passed along with it, so a
// change in DS2 can switch most rules below.
bool TFlk::isOncologicalStay(xml::Node sl) const {
  return IsOncoDiagnosis(ds1Of(sl), ds2Of(sl));
}

// True only when both flags are off; either one is enough to lift the consilium, tariff and
// service requirements.
bool TFlk::isNeitherRegistryNorDispensary() const {
  return !hasFlag(TReesterFlag::rfReesterSchet) && !hasFlag(TReesterFlag::rfDispSchet);
}

void TFlk::OncologicalCaseRule(xml::Node ds1) {
  const xml::Node sl = ds1.parent();
  // An absent sign reads as "0", so a case needs either an oncological diagnosis or an explicit
  // sign other than "0" to pass.
  if (!isOncologicalStay(sl) && onco::dsOnkText(sl) == "0") {
    AddError("Случай не является онкологическим", JournalCode::Logic, "003F.00.0062");
  }
}

void TFlk::OncoDiagnosisRegistryRule(xml::Node ds1) {
  if (hasFlag(TReesterFlag::rfReesterSchet) && isOncologicalStay(ds1.parent())) {
    AddError("Случай с основным диагнозом " + xml::text(ds1) +
                 " относится к онкологическим(Z_SL->SL->DS1)",
             JournalCode::Logic, "002F.00.0260");
  }
}

void TFlk::ReferralInfoRule(xml::Node sl) {
  // A referral is accepted if either ground is present, the suspicion sign or the diagnosis; the
  // error needs both to be missing.
  if (hasFilled(sl, "NAPR") && dsOnk(sl) == 0 && !isOncologicalStay(sl)) {
    AddError(
        "В случае не предусмотрено заполнение сведений о направлении. Признак подозрения "
        "онкозаболевания \"" +
            std::to_string(dsOnk(sl)) + "\". Основной диагноз \"" + ds1Of(sl) + "\"",
        JournalCode::Logic, "");
  }
}

void TFlk::ConsiliumRequiredRule(xml::Node sl) {
  // Suspicion alone does not require a consilium, although ConsiliumAllowedRule lets it justify
  // one. With DS_ONK = 1 and a non-oncological diagnosis, the block is therefore optional.
  if (isNeitherRegistryNorDispensary() && !hasFilled(sl, "CONS") && isOncologicalStay(sl)) {
    AddError(
        "В случае не заполнены сведения о проведении консилиума. Признак подозрения "
        "онкозаболевания \"" +
            std::to_string(dsOnk(sl)) + "\". Основной диагноз \"" + ds1Of(sl) +
            "\" (Z_SL->SL->NAPR, Z_SL->SL->DS_ONK, Z_SL->SL->DS1)",
        JournalCode::Logic, "");
  }
}

void TFlk::ConsiliumAllowedRule(xml::Node sl) {
  if (hasFilled(sl, "CONS") && dsOnk(sl) == 0 && !isOncologicalStay(sl)) {
    AddError(
        "В случае не предусмотрено заполнение сведений о проведении консилиума. Признак "
        "подозрения онкозаболевания \"" +
            std::to_string(dsOnk(sl)) + "\". Основной диагноз \"" + ds1Of(sl) +
            "\" (Z_SL->SL->NAPR, Z_SL->SL->DS_ONK, Z_SL->SL->DS1)",
        JournalCode::Logic, "");
  }
}

void TFlk::OncoTariffRule(xml::Node sl) {
  // A zero or negative tariff counts as not given.
  if (isNeitherRegistryNorDispensary() &&
      platform::currencyOr0(xml::readString(sl, "TARIF")) <= 0 && isOncologicalStay(sl)) {
    AddError("Требуется обязательное указание тарифа. Основной диагноз \"" + ds1Of(sl) +
                 "\". Сопутствующий диагноз \"" + ds2Of(sl) +
                 "\" (Z_SL->SL->TARIF, Z_SL->SL->DS1, Z_SL->SL->DS2)",
             JournalCode::Logic, "");
  }
}

void TFlk::OncoServicesRule(xml::Node sl) {
  // The cheap exits come first: the check can be switched off, does not concern these registries,
  // and has nothing to ask when services are already there.
  if (isDisabled(TDisabledCheck::dsOnkHaveUsl) || !isNeitherRegistryNorDispensary() ||
      hasFilled(sl, "USL")) {
    return;
  }
  const xml::Node onkSl = sl.child("ONK_SL");
  if (!onkSl || !isOncologicalStay(sl)) {
    return;
  }
  // One oncology service of type 1, 3, 4 or 6 makes ordinary services due. Types 2 and 5 together
  // leave this false and report nothing. The loop still visits every service, because the message
  // lists all the types.
  bool needsServices = false;
  std::string types;
  for (const xml::Node service : onkSl.children("ONK_USL")) {
    needsServices = needsServices || onco::oneOf(onco::integerOf(service, "USL_TIP"), {1, 3, 4, 6});
    types += xml::readString(service, "USL_TIP");
    if (service.next_sibling()) {
      types += ", ";
    }
  }
  if (needsServices) {
    AddError("Требуется обязательное указание услуг. Основной диагноз \"" + ds1Of(sl) +
                 "\". Сопутствующий диагноз \"" + ds2Of(sl) + "\". Список типов онко.услуг \"" +
                 types +
                 "\" (Z_SL->SL->USL, Z_SL->SL->DS1, Z_SL->SL->DS2, "
                 "Z_SL->SL->ONK_SL->ONK_USL->USL_TIP)",
             JournalCode::Logic, "003F.00.0962");
  }
}

}  // namespace flk::logic
