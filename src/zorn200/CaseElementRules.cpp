/*
 * Checks single elements of a case against their neighbours in the XML tree and reports
 * contradictions to the journal under the logic code. A rule starts from the element it is handed,
 * reads the values it depends on from the parent or from the enclosing Z_SL, and either returns
 * silently or calls AddError. No rule waits for the result of another; the one member consulted is
 * isUetMo_, in the visit rule.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "logic/Filled.h"
#include "logic/FlkHelpers.h"
#include "platform/DateTime.h"
#include "zorn200/FlkZorn200.h"
#include "zorn200/RegionalLists.h"

// Element rules of the current format on one case: coupon date, profiles of ambulance and
// children's care, tariff groups, dispensary observation, zero costs, visits and bed profiles.
namespace flk::zorn200 {

using base::JournalCode;
namespace {

// The completed case of an element of its SL or of a service of it.
xml::Node completedCase(xml::Node element) {
  // The climb starts at the parent and has no fixed depth, because callers pass both children of
  // SL and children of USL, which lies one level deeper. Without a Z_SL above, as under SLUCH, the
  // result is an empty node.
  for (xml::Node node = element.parent(); node; node = node.parent()) {
    if (std::string_view(node.name()) == "Z_SL") {
      return node;
    }
  }
  return {};
}

// Compares whole entries of a comma-separated list, so profile 7 is not found in "17,68". Entries
// are not trimmed: a space after a comma would make that entry never match.
bool containsProfile(std::string_view list, int profile) {
  const std::string wanted = std::to_string(profile);
  while (!list.empty()) {
    const auto comma = list.find(',');
    if (list.substr(0, comma) == wanted) {
      return true;
    }
    // The last entry has no comma and must empty the list explicitly: npos + 1 wraps to 0, which
    // would keep the same text and loop forever.
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
  }
  return false;
}

std::string quotedNumber(int value) {
  return "\"" + std::to_string(value) + "\"";
}

}  // namespace

// Only a strictly later coupon is reported: 10 March against a DATE_2 of 9 March fails, equal
// dates pass. If either date is missing or does not parse, this rule stays silent.
void TFlkZorn200::couponDateRule(xml::Node element) {
  const xml::Node end = logic::filledChild(element.parent(), "DATE_2");
  if (!end) {
    return;
  }
  const std::string coupon = xml::text(element);
  const std::string last = xml::text(end);
  const std::optional<platform::DateTime> couponDate = platform::parseIsoDate(coupon);
  const std::optional<platform::DateTime> lastDate = platform::parseIsoDate(last);
  if (couponDate && lastDate && *couponDate > *lastDate) {
    AddError("Дата выдачи талона ВМП(TAL_D):" + platform::formatShortDate(*couponDate) +
                 " не может быть позднее даты оказания ВМП(DATE_2):" +
                 platform::formatShortDate(*lastDate),
             JournalCode::Logic, "");
  }
}

// Both values are compared as text, so only the exact spelling "84" passes when USL_OK is "4".
void TFlkZorn200::ambulanceCaseProfileRule(xml::Node element) {
  if (xml::readString(completedCase(element), "USL_OK") == "4" && xml::text(element) != "84") {
    AddError("Для случаев СМП допускается только 84 профиль МП (SLUCH->PROFIL, SLUCH->USL_OK)",
             JournalCode::Logic, "");
  }
}

// Same test for the profile of a service, where completedCase climbs through USL and SL to reach
// USL_OK.
void TFlkZorn200::ambulanceServiceProfileRule(xml::Node element) {
  if (xml::readString(completedCase(element), "USL_OK") == "4" && xml::text(element) != "84") {
    AddError("Для услуг СМП допускается только 84 профиль МП (SL->USL->PROFIL, SL->USL_OK)",
             JournalCode::Logic, "");
  }
}

// Works in one direction only: DET of "0" beside a children's profile such as 68 is reported,
// while other DET values leave at once.
void TFlkZorn200::childProfileRule(xml::Node element) {
  static constexpr std::array kChildProfiles = {17, 18, 19, 20, 21, 55, 68, 86};
  if (xml::text(element) != "0") {
    return;
  }
  const int profile = static_cast<int>(xml::readInteger(element.parent(), "PROFIL"));
  if (std::find(kChildProfiles.begin(), kChildProfiles.end(), profile) != kChildProfiles.end()) {
    AddError("Указанный профиль " + std::to_string(profile) +
                 " относится к детским. Указан признак взрослого профиля. DET=0 (SL->DET, "
                 "SL->PROFIL)",
             JournalCode::Logic, "");
  }
}

void TFlkZorn200::tariffGroupRequiredRule(xml::Node element) {
  // The grandparent must be Z_SL, which holds for a PROFIL directly in SL. A PROFIL inside USL has
  // SL as grandparent and is skipped.
  const xml::Node zsl = element.parent().parent();
  if (std::string_view(zsl.name()) != "Z_SL" || xml::text(element) == "56") {
    return;
  }
  const std::string conditions = xml::readString(zsl, "USL_OK");
  if ((conditions == "1" || conditions == "2") && !logic::hasFilled(element.parent(), "KSG_KPG")) {
    AddError(
        "Для профиля МП  не 56 (нефрология), и условии оказания МП 1 или 2, поле КСГ/КПГ "
        "обязательно для заполения.",
        JournalCode::Logic, "");
  }
}

void TFlkZorn200::dispensaryObservationRule(xml::Node element) {
  if (xml::text(element) == "1.3" && !logic::hasFilled(element.parent(), "DN")) {
    AddError(
        "Сведения о диспансерном наблюдении обязательно должны указываться если цель посещения "
        "(P_CEL) = 1.3",
        JournalCode::Logic, "");
  }
}

// Serves both SUMV and SUM_M; the element's name only selects the message. A text that currencyOr0
// turns into 0 is reported as a zero cost too.
void TFlkZorn200::zeroCaseCostRule(xml::Node element) {
  if (platform::currencyOr0(xml::text(element)) != 0) {
    return;
  }
  AddError(std::string_view(element.name()) == "SUMV"
               ? "Не допускается нулевая стоимость законченного случая (Z_SL->SUMV)"
               : "Не допускается нулевая стоимость случая (SL->SUM_M)",
           JournalCode::Logic, "");
}

void TFlkZorn200::polyclinicVisitRule(xml::Node element) {
  const xml::Node zsl = element.parent();
  const xml::Node sl = zsl.child("SL");
  if (isUetMo_ || !sl || xml::readInteger(zsl, "USL_OK") != 3 ||
      xml::textAsInteger(element) != 29) {
    return;
  }
  // Only services with a positive sum count. Sums of 100 and 0 give one billed service and pass;
  // 100 and 50 give two and are reported.
  int billed = 0;
  for (const xml::Node usl : sl.children("USL")) {
    billed += platform::currencyOr0(xml::readString(usl, "SUMV_USL")) > 0 ? 1 : 0;
  }
  if (billed > 1) {
    AddError(
        "В случае указано более одной тарифицируемой услуги, что недопустимо для способа оплаты "
        "\"За посещение в поликлинике\" (Z_SL->IDSP,Z_SL->SL->USL->SUMV_USL)",
        JournalCode::Logic, "");
  }
}

void TFlkZorn200::bedProfileRule(xml::Node element) {
  const int bed = static_cast<int>(xml::textAsInteger(element));
  const int profile = static_cast<int>(xml::readInteger(element.parent(), "PROFIL"));
  const std::string_view allowed = allowedCareProfiles(bed);
  // An empty list means the bed profile has no permitted care profiles at all, so it gets its own
  // message instead of a mismatch with PROFIL.
  if (allowed.empty()) {
    AddError("Профиль койки " + quotedNumber(bed) + " недопустим.(SL->PROFIL, SL->PROFIL_K)",
             JournalCode::Logic, "");
  } else if (!containsProfile(allowed, profile)) {
    AddError("Профиль койки " + quotedNumber(bed) + " не соответствует профилю мед. помощи " +
                 quotedNumber(profile) + " (SL->PROFIL, SL->PROFIL_K)",
             JournalCode::Logic, "");
  }
}

}  // namespace flk::zorn200
