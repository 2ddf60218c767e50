/*
 * Checks the diagnoses of a stay against each other and against the patient's age, along with
 * newborn weights, dispensary kinds and fields required for certain codes. Some methods take a
 * single element and climb to its neighbours by fixed steps, others take the whole SL and read its
 * children. They share the birth date in patInfo_, the account period in schetPeriod_, the region
 * and the register flags, which must be set before the call. Findings go to AddError, or to
 * AddErrorAt when the error belongs to another node than the one being examined.
 */
#include <initializer_list>
#include <string>
#include <string_view>

#include "logic/Dates.h"
#include "logic/Filled.h"
#include "logic/Flk.h"
#include "logic/FlkHelpers.h"
#include "logic/XmlPath.h"

// Rules on the diagnoses of a case: against each other, against the patient's age and the kind
// of dispensary examination, newborn weights and the COVID-19 requirements.
namespace flk::logic {

using base::JournalCode;
namespace {

// Two steps up from SL through Z_SL lead to the record, where PACIENT is a sibling of the case.
// The argument must be the SL node itself, since the depth is fixed.
xml::Node recordPatient(xml::Node sl) {
  return sl.parent().parent().child("PACIENT");
}

platform::DateTime dateOfChild(xml::Node node, std::string_view name) {
  return StrToDate(xml::readString(node, name));
}

bool isOneOf(std::string_view text, std::initializer_list<std::string_view> values) {
  for (const std::string_view value : values) {
    if (text == value) {
      return true;
    }
  }
  return false;
}

// Compares text, not numbers, with both bounds included. Between "U07.1" and "U07.2" also lies
// "U07.11", while the bare "U07" sorts before the lower bound and is out.
bool between(std::string_view text, std::string_view from, std::string_view to) {
  return text >= from && text <= to;
}

// Weights of a newborn outside this open range are not those of a newborn with a low weight.
bool badNewbornWeight(xml::Node weight) {
  // The bounds themselves are refused: 200 and 2500 are bad, 201 and 2499 pass.
  const long long grams = xml::textAsInteger(weight);
  return grams <= 200 || grams >= 2500;
}

}  // namespace

// The age is taken on DATE_Z_1 of the completed case, not on the start of the stay. An age of 0
// passes, 1 is reported.
void TFlk::PerinatalDiagnosisRule(xml::Node element) {
  if (!xml::text(element).starts_with('P')) {
    return;
  }
  const xml::Node zsl = element.parent().parent();
  if (AgeInYears(patInfo_.DR, dateOfChild(zsl, "DATE_Z_1")) > 0) {
    AddError(
        "Ошибка фиксируется при указании диагноза из рубрики Р МКБ-10 для пациента старше 1 "
        "года. Возраст пациента вычисляется на дату начала законченного случая",
        JournalCode::Format, "003K.00.0600");
  }
}

// Goes through all children instead of reading one DS2 and one DS3, so repeated elements are all
// compared and each match is reported at its own node.
void TFlk::MainDiagnosisRepeatRule(xml::Node element) {
  const std::string ds1 = xml::text(element);
  for (const xml::Node child : element.parent().children()) {
    const std::string_view name = child.name();
    if ((name == "DS2" || name == "DS3") && xml::text(child) == ds1) {
      AddErrorAt(child, "Значение поля не должно быть равным значению поля DS2 или DS3",
                 JournalCode::Logic, "002K.00.0430");
    }
  }
}

// The suspicion flag belongs to the stay but RSLT_D to the completed case, hence two steps up.
// Both are compared as text with "1".
void TFlk::OncoSuspicionResultRule(xml::Node element) {
  if (xml::text(element) == "1" && xml::readString(element.parent().parent(), "RSLT_D") == "1") {
    AddError("При подозрении на ЗНО недопустим результат диспансеризации \"1\"", JournalCode::Logic,
             "006F.00.0350");
  }
}

void TFlk::BodyWeightRule(xml::Node element) {
  if (ToFloat(xml::text(element)) <= 0) {
    AddError("Недопустимое значение WEI", JournalCode::Logic, "003F.00.3130");
  }
}

void TFlk::AccompanyingDispensaryRule(xml::Node element) {
  if (!isOneOf(xml::text(element), {"1", "2", "3"})) {
    AddError("Некорректное значение диспансерного наблюдения сопутствующего диагноза",
             JournalCode::Logic, "002F.00.0340");
  }
}

// Runs on an element holding the examination date. Age is mostly the difference of calendar years,
// so the birthday does not matter: born 2004-12-20 and examined 2022-02-01 gives 18. The kind of
// examination is read from DISP of the account, so it applies to the whole file.
void TFlk::DispensaryAgeRule(xml::Node element) {
  if (!hasFlag(TReesterFlag::rfDispSchet)) {
    return;
  }
  const std::string disp = xml::readString(xml::nodeByName(rootOf(element), "SCHET"), "DISP");
  const platform::DateTime date1 = StrToDate(xml::text(element));
  const int years = platform::decodeDate(date1).year - platform::decodeDate(patInfo_.DR).year;
  const bool adultKind = isOneOf(disp, {"ДВ4", "ДВ2", "ОПВ"});
  const bool childKind = isOneOf(disp, {"ДС1", "ДС2", "ДС3", "ДС4", "ПН1", "ПН2"});
  // The account period, not the examination date, selects between the two child rules below, so
  // one account is judged by one of them.
  const bool before = schetPeriod_ < dateOf(2022, 6, 1);
  if (years < 18 && adultKind) {
    AddError(
        "Возраст пациента не соответствует типу диспансеризации \"" + disp + "\" (006F.00.1010)",
        JournalCode::Logic, "006F.00.1010");
  }
  if (before && years > 17 && childKind) {
    AddError("Возраст пациента не соответствует типу диспансеризации \"" + disp + "\"",
             JournalCode::Logic, "006F.00.1020");
  }
  // From 18 to 39 the age must be a multiple of three: 18, 21 and 39 pass, 20 is reported. From 40
  // on any age passes. "ОПВ" is adult too but has no such step, so it is left out of this list.
  if (years >= 18 && years <= 39 && years % 3 != 0 && isOneOf(disp, {"ДВ4", "ДВ2"})) {
    AddError("Возрастная группа по диспансеризации определенных групп взрослого населения \"" +
                 disp + "\" не соответствует возрасту пациента (003K.00.0110)",
             JournalCode::Logic, "003K.00.0110");
  }
  // From June 2022 the age comes from AgeInYears on the examination date, no longer from calendar
  // years. Someone born 2005-12-20 and examined 2023-02-01 is 18 by calendar but still 17 by full
  // years, and a child kind passes.
  if (!before && AgeInYears(patInfo_.DR, date1) > 17 && childKind) {
    AddError("Возраст пациента не соответствует типу диспансеризации \"" + disp + "\"",
             JournalCode::Logic, "006F.00.1021");
  }
}

void TFlk::NewbornWeightRule(xml::Node sl) {
  if (hasFlag(TReesterFlag::rfDispSchet)) {
    return;
  }
  const std::string ds1 = xml::readString(sl, "DS1");
  const xml::Node patient = recordPatient(sl);
  const xml::Node birthWeight = filledChild(patient, "VNOV_D");
  // A piece of "P05.0;P05.1" or a code with P07; a case without a diagnosis is not such care.
  const bool lowWeightCare =
      !ds1.empty() && (std::string_view("P05.0;P05.1").find(ds1) != std::string_view::npos ||
                       ds1.find("P07") != std::string::npos);
  // The diagnosis makes the weight mandatory, except in Ryazan. "P07.1" matches by its P07 part
  // and "P05.0" by the list, while "P05.9" matches neither.
  if (lowWeightCare && !birthWeight && regionCode_ != Region::Ryazan) {
    AddError(
        "Для ВМП и КСГ, связанных с выхаживанием детей с экстремально низким весом, должен быть "
        "указан VNOV_D",
        JournalCode::Format, "003K.00.1010");
  }
  // Weights are optional here, so the range is tested only on a filled element. This happens for
  // any diagnosis and in every region, unlike the requirement above.
  const xml::Node caseWeight = filledChild(sl.parent(), "VNOV_M");
  if (caseWeight && badNewbornWeight(caseWeight)) {
    AddErrorAt(caseWeight, "Указано некорректное значение VNOV_M", JournalCode::Format,
               "002F.00.0150");
  }
  if (birthWeight && badNewbornWeight(birthWeight)) {
    AddErrorAt(birthWeight, "Указано некорректное значение VNOV_D", JournalCode::Format,
               "002F.00.0140");
  }
}

// Gathers the codes of the stay into two lists, each code closed by ";", and searches them for the
// code with its own ";". The closing sign keeps a shorter code from matching the start of a longer
// one: "I10;" is not found in "I10.1;".
void TFlk::DiagnosisOverlapRule(xml::Node sl) {
  std::string accompanying;
  std::string complications;
  for (const xml::Node child : sl.children()) {
    const std::string_view name = child.name();
    if (name == "DS2") {
      accompanying += xml::text(child) + ";";
    } else if (name == "DS2_N") {
      // DS2_N is a block with the code in a nested DS2, so it is read one level deeper and joins
      // the same list.
      accompanying += xml::readString(child, "DS2") + ";";
    } else if (name == "DS3") {
      complications += xml::text(child) + ";";
    }
  }
  const xml::Node ds1 = xml::nodeByName(sl, "DS1");
  const std::string main = xml::text(ds1) + ";";
  if (accompanying.find(main) != std::string::npos) {
    AddErrorAt(ds1,
               "Пересечение основного диагноза \"" + xml::text(ds1) + "\" с сопутствующим \"" +
                   accompanying + "\"",
               JournalCode::Logic, "002K.00.0430");
  }
  if (complications.find(main) != std::string::npos) {
    AddErrorAt(ds1,
               "Пересечение основного диагноза \"" + xml::text(ds1) + "\" с осложнением \"" +
                   complications + "\"",
               JournalCode::Logic, "002K.00.0430");
  }
  for (const xml::Node ds2 : sl.children("DS2")) {
    const std::string text = xml::text(ds2);
    // An empty DS2 would search for ";" alone, which every non-empty list contains, so it is
    // skipped.
    if (!text.empty() && complications.find(text + ";") != std::string::npos) {
      AddErrorAt(ds2,
                 "Пересечение сопутствующего диагноза \"" + text + "\" с осложнением \"" +
                     complications + "\"",
                 JournalCode::Logic, "002K.00.0430");
    }
  }
}

// USL_OK 1 is covered in any period, USL_OK 3 from March 2022, and other conditions leave at once.
// One flag, qualifies, carries the common conditions and is narrowed on the way down, so the order
// of the steps matters.
void TFlk::CovidRules(xml::Node sl) {
  const xml::Node zsl = sl.parent();
  const long long uslOk = xml::readInteger(zsl, "USL_OK");
  if (!(uslOk == 1 || (uslOk == 3 && schetPeriod_ >= dateOf(2022, 3, 1)))) {
    return;
  }
  const std::string ds1 = xml::readString(sl, "DS1");
  const std::string ds2 = xml::readString(sl, "DS2");
  const xml::Node ksg = xml::nodeByName(sl, "KSG_KPG");
  // Pregnancy-related ranges in DS2, patients under 18 and groups with criterion "stt5" are
  // excluded. A stay without KSG_KPG has no criterion and is not excluded by it.
  bool qualifies = between(ds1, "U07.1", "U07.2") && !between(ds2, "O00.0", "O99.9") &&
                   !between(ds2, "Z34.0", "Z35.9") &&
                   AgeInYears(patInfo_.DR, dateOfChild(zsl, "DATE_Z_1")) > 17 &&
                   !(ksg && xml::readString(ksg, "CRIT") == "stt5");
  // Asked before the narrowing below, and just for USL_OK 1; body weight is not demanded for
  // USL_OK 3.
  if (qualifies && uslOk == 1 && !hasFilled(sl, "WEI")) {
    AddError("Отсутствует поле WEI, обязательное для диагноза " + ds1, JournalCode::Format,
             "003F.00.3131");
  }
  // For USL_OK 3 one more condition is needed: IDSP 29 together with FOR_POM 3, or purpose "1.0"
  // or "3.0". Purposes are compared as text, so "1" does not equal "1.0".
  if (uslOk == 3) {
    const std::string pCel = xml::readString(sl, "P_CEL");
    qualifies = qualifies &&
                ((xml::readInteger(zsl, "IDSP") == 29 && xml::readInteger(zsl, "FOR_POM") == 3) ||
                 pCel == "1.0" || pCel == "3.0");
  }
  // Reached by both kinds of conditions, with qualifies already narrowed for USL_OK 3.
  if (qualifies && !hasFilled(sl, "LEK_PR")) {
    AddError("Отсутствует поле LEK_PR, обязательное для диагноза " + ds1, JournalCode::Format,
             "003F.00.3141");
  }
}

}  // namespace flk::logic
