/*
 * Checks one SL element against its own children, its parent Z_SL and the flags of the registry,
 * and reports each breach through AddError. CaseBlockRules first gathers the children it needs in
 * one pass and then runs its checks one after another with no early return, so one case can
 * collect several messages. DN and PR_D_N are handed on to DnRules, which climbs back to the case
 * through the parent. The checks also read regionCode_ and patInfo_, which must already describe
 * the registry and the patient at hand.
 */
#include <string>
#include <string_view>

#include "logic/Flk.h"
#include "logic/FlkHelpers.h"
#include "logic/NameIndex.h"
#include "platform/Regex.h"

// The structure of one case (SL): bed profile, dispensary observation, transfer sign, bed days,
// the tariff of oncological cases and the refusal of a dispensary examination.
namespace flk::logic {

using base::JournalCode;
namespace {

// Diagnoses that call for dispensary observation; searched anywhere in the diagnosis.
bool isDispensaryDiagnosis(std::string_view ds1) {
  // Built once, on the first call. The entries are not anchored, so a three-character one covers
  // its subcodes: I47.1 matches through I47, while I50.2 matches nothing. An empty diagnosis
  // matches nothing either.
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

// The children of a case that its rules read: the first of each name, found in one pass.
struct CaseChildren {
  // A member whose child is missing stays an empty node, which tests as false; the rules rely on
  // that to tell a missing element from one with a wrong value.
  xml::Node pCel;
  xml::Node ds1;
  xml::Node ds2;
  xml::Node dsOnk;
  xml::Node dn;
  xml::Node prDn;
  xml::Node onkSl;
  xml::Node reab;
  xml::Node kd;
  xml::Node profilK;
  xml::Node profil;
  xml::Node pPer;
  xml::Node tarif;
  xml::Node sumM;
};

using CaseField = xml::Node CaseChildren::*;

// Ties each element name to the member that receives it. A rule that needs another child needs
// both a new member and an entry here; without the entry the member stays empty and the element
// looks missing.
NameIndex<CaseField> caseFields() {
  NameIndex<CaseField> fields;
  fields["P_CEL"] = &CaseChildren::pCel;
  fields["DS1"] = &CaseChildren::ds1;
  fields["DS2"] = &CaseChildren::ds2;
  fields["DS_ONK"] = &CaseChildren::dsOnk;
  fields["DN"] = &CaseChildren::dn;
  fields["PR_D_N"] = &CaseChildren::prDn;
  fields["ONK_SL"] = &CaseChildren::onkSl;
  fields["REAB"] = &CaseChildren::reab;
  fields["KD"] = &CaseChildren::kd;
  fields["PROFIL_K"] = &CaseChildren::profilK;
  fields["PROFIL"] = &CaseChildren::profil;
  fields["P_PER"] = &CaseChildren::pPer;
  fields["TARIF"] = &CaseChildren::tarif;
  fields["SUM_M"] = &CaseChildren::sumM;
  return fields;
}

CaseChildren caseChildren(xml::Node sl) {
  static const NameIndex<CaseField> kFields = caseFields();
  CaseChildren found;
  for (xml::Node child = sl.first_child(); child; child = child.next_sibling()) {
    // Processing instructions carry a name in pugixml too, so anything but an element is passed
    // over before the lookup by name.
    if (child.type() != pugi::node_element) {
      continue;
    }
    // The test for an empty member keeps the first child of a name: with two DS2 elements, the
    // second is ignored.
    if (const CaseField* field = kFields.find(child.name()); field && !(found.**field)) {
      found.** field = child;
    }
  }
  return found;
}

}  // namespace

void TFlk::CaseBlockRules(xml::Node sl) {
  const xml::Node zsl = sl.parent();
  const long long uslOk = xml::readInteger(zsl, "USL_OK");
  const bool hospital = uslOk == 1 || uslOk == 2;
  const bool reester = hasFlag(TReesterFlag::rfReesterSchet);
  const bool onk = hasFlag(TReesterFlag::rfOnk);
  const bool disp = hasFlag(TReesterFlag::rfDispSchet);
  const CaseChildren children = caseChildren(sl);
  const std::string pCel = xml::text(children.pCel);
  const std::string ds1 = xml::text(children.ds1);
  const xml::Node dn = children.dn;
  const xml::Node prDn = children.prDn;
  const xml::Node onkSl = children.onkSl;
  const xml::Node reab = children.reab;
  const xml::Node kd = children.kd;
  // Only the presence of PROFIL_K counts, so an empty element passes. The check runs for every
  // kind of registry.
  if (hospital && !children.profilK) {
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
  // DN and PR_D_N share one method that tells them apart by element name. A case holding both is
  // judged twice, so a check common to the two can report twice.
  if (dn) {
    DnRules(dn);
  }
  if (prDn) {
    DnRules(prDn);
  }
  if (onk && xml::textAsInteger(children.dsOnk) == 0 && !onkSl && uslOk != 4 && reab &&
      xml::textAsInteger(reab) != 1) {
    AddError(
        "Случай не содержит ни признака подозрения на онкологическое заболевание, ни признака "
        "реабилитации, ни сведений о лечении онкологического случая (Z_SL->SL->DS_ONK, "
        "Z_SL->SL->REAB, Z_SL->SL->ONK_SL)",
        JournalCode::Logic, "003F.00.0882");
  }
  // One switch turns off both transfer checks. A missing P_PER is reported only under
  // rfReesterSchet or rfOnk, a superfluous one in any registry; the value of P_PER is not read
  // here.
  if (!isDisabled(TDisabledCheck::dsPper)) {
    const bool transfer = static_cast<bool>(children.pPer);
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
  // The two conditions differ in strictness: with USL_OK 2 the number of days must be at least 1,
  // with USL_OK 1 the element only has to exist. KD of 0 is therefore reported for 2 and passes
  // here for 1.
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
  // When rfOnk is set and rfDispSchet is not, the earlier check of purpose 1.3 has reported as
  // well, so the case gets two messages under one code.
  if (onk && pCel == "1.3" && !dn) {
    AddError("Отсутвуют сведения о диспансерном наблюдении. Цель посещения \"" + pCel +
                 "\" (Z_SL->SL->DN,Z_SL->USL_OK)",
             JournalCode::Logic, "003F.00.0790");
  }
  if (onk && xml::textAsInteger(reab) == 1 && onkSl) {
    AddError(
        "Сведения о лечении онко. заболевания при реабилитации заполнению не подлежат. "
        "(Z_SL->SL->ONK_SL,Z_SL->SL->REAB)",
        JournalCode::Logic, "");
  }
  // All conditions must hold together: for example DS1 I10, USL_OK 3, FOR_POM 3, a PROFIL other
  // than 42 and no DN. The two dates are compared as text without parsing, so a malformed date
  // cannot throw here.
  if (reester && regionCode_ == Region::Kalmykia && !dn && isDispensaryDiagnosis(ds1) &&
      uslOk == 3 && xml::readInteger(zsl, "FOR_POM") == 3 &&
      xml::textAsInteger(children.profil) != 42 &&
      xml::readString(zsl, "DATE_Z_1") == xml::readString(zsl, "DATE_Z_2")) {
    AddError("Отсутвуют сведения о диспансерном наблюдении обязательные для АПП и диагноза \"" +
                 ds1 + "\". Вид помощи \"" + std::to_string(xml::readInteger(zsl, "VIDPOM")) +
                 "\", форма помощи \"3\" (Z_SL->SL->DN,Z_SL->USL_OK)",
             JournalCode::Logic, "001F.08.0000");
  }
  if (IsOncoDiagnosis(ds1, xml::text(children.ds2)) && (onk || hasFlag(TReesterFlag::rfVPM))) {
    if (!children.tarif) {
      AddError("Тариф должен быть заполнен при C00.0<=DS1<D10 или D45<=DS1<D48", JournalCode::Logic,
               "003F.00.0932");
    }
    const xml::Node sum = children.sumM;
    // A sum that is present but equals 0 is reported like a missing one, whereas TARIF above is
    // checked for presence only.
    if (!sum || platform::currencyOr0(xml::text(sum)) == 0) {
      AddError("Отсутвует сумма случая или она равна 0, диагноз " + ds1, JournalCode::Logic, "");
    }
  }
  // Only the presence of PR_D_N is required here; its value has already been judged by DnRules.
  if (disp && xml::readInteger(zsl, "P_OTK") == 0 && !prDn) {
    AddError(
        "Если в случае признак отказа = 0, то должно быть заполнено поле диспансерное наблюдение "
        "(Z_SL>P_OTK, Z_SL>SL>PR_D_N)",
        JournalCode::Logic, "003F.00.2571");
  }
}

// Judges one DN or PR_D_N element, whose parent must be the case. A wrong code does not end the
// method, so the same value can also break the diagnosis checks below.
void TFlk::DnRules(xml::Node element) {
  if (isDisabled(TDisabledCheck::dsDN)) {
    return;
  }
  const long long value = xml::textAsInteger(element);
  const std::string_view name = element.name();
  const xml::Node sl = element.parent();
  const std::string ds1 = xml::readString(sl, "DS1");
  // Each element has its own code list: 3 is valid in PR_D_N but not in DN, and 4 and 6 the other
  // way round.
  const bool wrongDn = name == "DN" && value != 1 && value != 2 && value != 4 && value != 6;
  const bool wrongPrDn = name == "PR_D_N" && value != 1 && value != 2 && value != 3;
  if (wrongDn || wrongPrDn) {
    AddError("Некорректное указание сведений о диспансерном наблюдении", JournalCode::Logic, "");
  }
  const bool dispensary = isDispensaryDiagnosis(ds1);
  // With DS1_PR 1 only code 2 satisfies this check; code 1 is reported here although the check
  // below accepts it.
  if (xml::readInteger(sl, "DS1_PR") == 1 && dispensary && value != 2) {
    AddError("При впервые выявленном диагнозе \"" + ds1 +
                 "\" пациент должен быть взят на диспансерное наблюдение",
             JournalCode::Logic, "");
  }
  // The order of the conditions matters: DATE_1 is parsed only once the flag, the region and the
  // diagnosis fit, so a malformed date cannot throw for other cases.
  if (hasFlag(TReesterFlag::rfDispSchet) &&
      (regionCode_ == Region::Ingushetia || regionCode_ == Region::Kalmykia) && dispensary &&
      AgeInYears(StrToDate(xml::readString(sl, "DATE_1")), patInfo_.DR) >= 18 && value != 1 &&
      value != 2) {
    AddError("При диагнозе \"" + ds1 +
                 "\" пациент должен состоять на диспансерном наблюдении или быть взят на "
                 "диспансерное наблюдение",
             JournalCode::Logic, "");
  }
}

}  // namespace flk::logic
