/*
 * Checks one case element against its own fields, its parent's and the register's flags, and
 * records each breach with AddError. The rules do not stop at the first breach, so one case can
 * collect several errors. CaseBlockRules decides which elements must be present or absent and
 * passes a DN or PR_D_N it finds to DnRules, which judges the value. Both use the same diagnosis
 * pattern.
 */
#include <string>
#include <string_view>

#include "flk/Flk.h"
#include "flk/FlkHelpers.h"
#include "platform/Regex.h"

// The structure of one case (SL): bed profile, dispensary observation, transfer sign, bed days,
// the tariff of oncological cases and the refusal of a dispensary examination.
namespace flk::logic {

using base::JournalCode;
namespace {

// Diagnoses that call for dispensary observation; searched anywhere in the diagnosis.
bool isDispensaryDiagnosis(std::string_view ds1) {
  // Built on the first call and reused for later cases. As the search is not tied to the ends,
  // "K25" also takes "K25.3", while "K21.0" does not take "K21.9".
  static const platform::Regex kPattern(
      "B86.*|E11.*|E78.*|I10.*|I11.*|I12.*|I13.*|I15.*|I20.1|I20.8|I20.9|I25.0|I25.1|I25.2|"
      "I25.5|I25.6|I25.8|I25.9|I47|I48|I50.0|I50.1|I50.9|I65.2|I67.8|I69.0|I69.1|I69.2|I69.3|"
      "I69.4|J12.*|J13.*|J14.*|J41.0|J41.1|J41.8|J44.0|J44.8|J44.9|J45.0|J45.1|J45.8|J45.9|"
      "J47.0|J84.1|K20.*|K21.0|K21.0|K25|K26.*|K29.4|K29.5|K31.7|K86|M81.5|N18.1|N18.1|N18.9|"
      "R73.0|R73.9");
  return kPattern.search(ds1);
}

std::string withCare(std::string_view text, long long uslOk, std::string_view tail) {
  return std::string(text) + std::to_string(uslOk) + std::string(tail);
}

}  // namespace

void TFlk::CaseBlockRules(xml::Node sl) {
  // USL_OK, FOR_POM, the treatment dates and P_OTK are read from this parent, so the node passed
  // in must be the case itself and not an element inside it.
  const xml::Node zsl = sl.parent();
  const long long uslOk = xml::readInteger(zsl, "USL_OK");
  const bool hospital = uslOk == 1 || uslOk == 2;
  const bool reester = hasFlag(TReesterFlag::rfReesterSchet);
  const bool onk = hasFlag(TReesterFlag::rfOnk);
  const bool disp = hasFlag(TReesterFlag::rfDispSchet);
  const std::string pCel = xml::readString(sl, "P_CEL");
  const std::string ds1 = xml::readString(sl, "DS1");
  const xml::Node dn = xml::nodeByName(sl, "DN");
  const xml::Node prDn = xml::nodeByName(sl, "PR_D_N");
  const xml::Node onkSl = xml::nodeByName(sl, "ONK_SL");
  const xml::Node reab = xml::nodeByName(sl, "REAB");
  const xml::Node kd = xml::nodeByName(sl, "KD");
  if (hospital && !xml::nodeByName(sl, "PROFIL_K")) {
    AddError(withCare("Не заполнены сведения о профиле коек. Условия оказания ", uslOk,
                      " (Z_SL->USL_OK, SL->PROFIL_K)"),
             JournalCode::Logic, "");
  }
  if (pCel == "1.3" && !dn && !disp) {
    AddError(
        "Сведения о диспансерном наблюдении обязательно должны указываться при цели посещения  "
        "\"1.3\"",
        JournalCode::Logic, "003F.00.0790");
  }
  // Both elements may be present; each is then checked on its own, and each can add its errors.
  if (dn) {
    DnRules(dn);
  }
  if (prDn) {
    DnRules(prDn);
  }
  if (onk && xml::readInteger(sl, "DS_ONK") == 0 && !onkSl && uslOk != 4 && reab &&
      xml::textAsInteger(reab) != 1) {
    AddError(
        "Случай не содержит ни признака подозрения на онкологическое заболевание, ни признака "
        "реабилитации, ни сведений о лечении онкологического случая (Z_SL->SL->DS_ONK, "
        "Z_SL->SL->REAB, Z_SL->SL->ONK_SL)",
        JournalCode::Logic, "003F.00.0882");
  }
  // The switch turns off both transfer checks. A missing sign is reported only for registers with
  // the reester or onk flag, a sign that does not belong there for every register.
  if (!isDisabled(TDisabledCheck::dsPper)) {
    const bool transfer = static_cast<bool>(xml::nodeByName(sl, "P_PER"));
    if (hospital && (reester || onk) && !transfer) {
      AddError(withCare("Не указан признак перевода обязательный для условий оказания ", uslOk,
                        " (Z_SL->SL->P_PER,Z_SL->USL_OK)"),
               JournalCode::Logic, "");
    }
    if (!hospital && transfer) {
      AddError(withCare("Указан признак перевода недопустимый для условий оказания ", uslOk,
                        " (Z_SL->SL->P_PER,Z_SL->USL_OK)"),
               JournalCode::Logic, "");
    }
  }
  // The two hospital conditions differ: for USL_OK 2 the number must be at least 1, for USL_OK 1
  // the element only has to be there. A KD of 0 is thus reported for 2 and accepted for 1.
  if ((reester || onk) && ((uslOk == 2 && xml::textAsInteger(kd) < 1) || (uslOk == 1 && !kd))) {
    AddError(withCare("Не указаны койко-дни, обязательные для условий оказания МП ", uslOk,
                      " (Z_SL->SL->KD,Z_SL->USL_OK)"),
             JournalCode::Logic, "");
  }
  if (kd && !hospital) {
    AddError(withCare("Указание койко-дней не предусмотрено для условий оказания МП ", uslOk,
                      " (Z_SL->SL->KD,Z_SL->USL_OK)"),
             JournalCode::Logic, "");
  }
  // Unlike the first check of purpose "1.3", this one also runs when the dispensary flag is set,
  // but only for onk registers.
  if (onk && pCel == "1.3" && !dn) {
    AddError("Отсутвуют сведения о диспансерном наблюдении. Цель посещения \"" + pCel +
                 "\" (Z_SL->SL->DN,Z_SL->USL_OK)",
             JournalCode::Logic, "003F.00.0790");
  }
  if (onk && xml::readInteger(sl, "REAB") == 1 && onkSl) {
    AddError(
        "Сведения о лечении онко. заболевания при реабилитации заполнению не подлежат. "
        "(Z_SL->SL->ONK_SL,Z_SL->SL->REAB)",
        JournalCode::Logic, "");
  }
  // All conditions must hold together, among them region 8, USL_OK 3 and a treatment that starts
  // and ends on one day. The dates are compared as text, so they count as the same day only when
  // written alike.
  if (reester && regionCode_ == 8 && !dn && isDispensaryDiagnosis(ds1) && uslOk == 3 &&
      xml::readInteger(zsl, "FOR_POM") == 3 && xml::readInteger(sl, "PROFIL") != 42 &&
      xml::readString(zsl, "DATE_Z_1") == xml::readString(zsl, "DATE_Z_2")) {
    AddError("Отсутвуют сведения о диспансерном наблюдении обязательные для АПП и диагноза \"" +
                 ds1 + "\". Вид помощи \"" + std::to_string(xml::readInteger(zsl, "VIDPOM")) +
                 "\", форма помощи \"3\" (Z_SL->SL->DN,Z_SL->USL_OK)",
             JournalCode::Logic, "001F.08.0000");
  }
  // The tariff and the sum are checked separately, so a case lacking both gets two errors.
  if (IsOncoDiagnosis(ds1, xml::readString(sl, "DS2")) && (onk || hasFlag(TReesterFlag::rfVPM))) {
    if (!xml::nodeByName(sl, "TARIF")) {
      AddError("Тариф должен быть заполнен при C00.0<=DS1<D10 или D45<=DS1<D48", JournalCode::Logic,
               "003F.00.0932");
    }
    const xml::Node sum = xml::nodeByName(sl, "SUM_M");
    // The element is tested before its text is read; a missing sum and a sum of 0 give the same
    // error.
    if (!sum || platform::currencyOr0(xml::text(sum)) == 0) {
      AddError("Отсутвует сумма случая или она равна 0, диагноз " + ds1, JournalCode::Logic, "");
    }
  }
  if (disp && xml::readInteger(zsl, "P_OTK") == 0 && !prDn) {
    AddError(
        "Если в случае признак отказа = 0, то должно быть заполнено поле диспансерное наблюдение "
        "(Z_SL>P_OTK, Z_SL>SL>PR_D_N)",
        JournalCode::Logic, "003F.00.2571");
  }
}

void TFlk::DnRules(xml::Node element) {
  // Turns off the checks of the value only. The errors for a missing DN or PR_D_N come from
  // CaseBlockRules and do not depend on this switch.
  if (isDisabled(TDisabledCheck::dsDN)) {
    return;
  }
  const long long value = xml::textAsInteger(element);
  const std::string_view name = element.name();
  // The element must be a direct child of the case, as the diagnosis, DS1_PR and DATE_1 are read
  // from its parent.
  const xml::Node sl = element.parent();
  const std::string ds1 = xml::readString(sl, "DS1");
  // The element's name selects the allowed values: 3 passes in PR_D_N but not in DN, 4 and 6 pass
  // in DN but not in PR_D_N. An element of another name is not checked for range.
  const bool wrongDn = name == "DN" && value != 1 && value != 2 && value != 4 && value != 6;
  const bool wrongPrDn = name == "PR_D_N" && value != 1 && value != 2 && value != 3;
  if (wrongDn || wrongPrDn) {
    AddError("Некорректное указание сведений о диспансерном наблюдении", JournalCode::Logic, "");
  }
  const bool dispensary = isDispensaryDiagnosis(ds1);
  // Stricter than the range check: with DS1_PR 1 and a listed diagnosis, a DN of 1 is in range but
  // is still reported here, as only 2 is accepted.
  if (xml::readInteger(sl, "DS1_PR") == 1 && dispensary && value != 2) {
    AddError("При впервые выявленном диагнозе \"" + ds1 +
                 "\" пациент должен быть взят на диспансерное наблюдение",
             JournalCode::Logic, "");
  }
  // The age is taken at DATE_1 and not today, so patInfo_ must already describe this case's
  // patient. From 18 years on only 1 and 2 are accepted; a PR_D_N of 3 passes the range check and
  // is reported here.
  if (hasFlag(TReesterFlag::rfDispSchet) && (regionCode_ == 6 || regionCode_ == 8) && dispensary &&
      AgeInYears(StrToDate(xml::readString(sl, "DATE_1")), patInfo_.DR) >= 18 && value != 1 &&
      value != 2) {
    AddError("При диагнозе \"" + ds1 +
                 "\" пациент должен состоять на диспансерном наблюдении или быть взят на "
                 "диспансерное наблюдение",
             JournalCode::Logic, "");
  }
}

}  // namespace flk::logic
