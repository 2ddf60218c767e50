/*
 * Describes the faults a registry can be given and plants those that amount to changed values. The
 * chosen names sit in the registry's options, and hasFault is the one question that both the code
 * here and the writers put to them. applyValueFaults edits the Registry in place, passing oncology
 * and device changes to its helpers, so it has to run before a writer turns the content into XML.
 * A fault whose target is absent, such as a hospital stay in a purely out-patient registry, leaves
 * the content as it was.
 */
#include "gen/Faults.h"

#include <algorithm>
#include <array>

namespace flk::gen {

namespace {

// The entries are descriptive text and plant nothing themselves. The name is the sole link to the
// code that acts on it, so it must match the literal passed to hasFault letter for letter; a
// rename on one side leaves a fault that is still listed but no longer planted. The array length
// is deduced from the entries, so a new one needs no count to be changed.
constexpr std::array kFaults{
    FaultInfo{"wrong-sum", "SCHET/SUMMAV one rouble above the sum of the cases",
              "904 \"Сумма ... в блоке SCHET не соответствует общей сумме по случаям ...\""},
    FaultInfo{
        "wrong-case-sum", "Z_SL/SUMV of the first case one rouble above its SL/SUM_M",
        "904 \"Значение поля должно быть равно сумме значений SUM_M вложенных элементов SL\""},
    FaultInfo{"duplicate-nzap", "the second record repeats N_ZAP of the first",
              "904 \"Дублирование номеров N_ZAP\" and the SD_Z record-count row"},
    FaultInfo{"duplicate-idcase", "the second case repeats IDCASE of the first",
              "904 \"Дублирование номеров IDCASE\""},
    FaultInfo{"unknown-element", "an element EXTRA_INFO inside the first Z_SL",
              "9001 \"Нарушение регламентированной структуры файла. Непредвиденный элемент\""},
    FaultInfo{"missing-element", "the first SL without its required NHISTORY",
              "902 \"... Отсутствует обязательное поле: NHISTORY\""},
    FaultInfo{"unknown-code", "SL/PRVS of the first case is 999, a speciality V021 lacks",
              "904 \"Значение 999 не найдено в актуальном справочнике V021.\""},
    FaultInfo{"unknown-diagnosis", "SL/DS1 of the first case is Z99.9, a code M001 lacks",
              "904 \"Значение Z99.9 не найдено в справочнике M001.\""},
    FaultInfo{"expired-diagnosis",
              "SL/DS1 of the first out-patient case is U04.9, whose validity ended in 2015",
              "904 \"Значение U04.9 не найдено в справочнике M001.\" and 904 \"Указан "
              "недействующий код МКБ U04.9. Способ оплаты ...\""},
    FaultInfo{"no-licence",
              "the first out-patient case and its services get profile 136, which the "
              "organisation is not licensed for",
              "904 \"Отсутствует лицензия на оказание помощи по профилю 136 для условий оказания 3 "
              "...\""},
    FaultInfo{"bad-date", "DATE_IN of the first service written as dd.mm.yyyy",
              "903 \"Нарушение формата данных D\", and 903 \"Ошибка обработки формата элемента\" "
              "on DATE_IN, whose service-date rule compares it with DATE_OUT, and on DATE_OUT, "
              "whose check reads DATE_IN"},
    FaultInfo{"repeated-diagnosis",
              "SL/DS2 of the first out-patient case repeats its DS1 (H registries)",
              "904 \"Значение поля не должно быть равным значению поля DS2 или DS3\" on DS2 and "
              "904 \"Пересечение основного диагноза \"...\" с сопутствующим \"...;\"\" on DS1"},
    FaultInfo{"zero-service-count", "KOL_USL of the first service of the first case is 0",
              "904 \"Нулевые значения KOL_USL не допускаются\"; in a version 1.0 registry 904 "
              "\"Нулевое количество услуг недопустимо (USL->KOL_USL)\""},
    FaultInfo{"no-disease-character", "the first out-patient case without C_ZAB (H registries)",
              "904 \"В случае не указан характер заболевания. Условия оказания 3. Основной "
              "диагноз ...\" on SL"},
    FaultInfo{"wrong-snils", "the first person's SNILS with a wrong control number",
              "904 \"Ошибочная контрольная сумма СНИЛС: ...\" in the personal-data file"},
    FaultInfo{"patronymic-sex", "the first person's patronymic is of the other sex",
              "904 \"Указанное отчество:... не соответствует полу пациента ...\" in the "
              "personal-data file"},
    FaultInfo{"newborn-surname",
              "the fourth record's newborn keeps a surname beside DOST 2 (current format, "
              "kind H, at least four records)",
              "904 \"Фамилия присутствует, но указан особый случай \"Отсутствует фамилия\" "
              "DOST = 2. ...\" in the personal-data file and 904 003F.00.1540 \"Фамилия должна "
              "отсутствовать при выполнении условия (NOVOR<>0 или DOST=2)\" on NOVOR"},
    FaultInfo{"policy-series", "SPOLIS of the first record's single policy (current format)",
              "904 003F.00.0080 \"Серия полиса указывается только для полисов старого "
              "образца\""},
    FaultInfo{"missing-person", "the first record's patient left out of the personal-data file",
              "904 \"Идентификатор пациента ... не найден в файле персональных данных. ...\""},
    FaultInfo{"wrong-filename", "ZGLV/FILENAME of the main file differs from the file's name",
              "9008 \"Недопустимое имя файла: ...\""},
    FaultInfo{"wrong-version", "ZGLV/VERSION other than the one the period requires",
              "904 \"Для отчетного периода ... соответствует версия файла ...\""},
    FaultInfo{"wrong-result",
              "RSLT of the first case belongs to other conditions of care (not in dispensary "
              "registries)",
              "904 \"Условия оказания МП ... не соответствуют результату обращения ...\" and 904 "
              "\"При условиях оказания ... результат обращения ... недопустим (003K.00.04..)\" "
              "on RSLT"},
    FaultInfo{"dispensary-without-dn",
              "the first planned out-patient case has the purpose 1.3 (dispensary observation) "
              "without DN",
              "904 \"Сведения о диспансерном наблюдении обязательно должны указываться если цель "
              "посещения (P_CEL) = 1.3\""},
    FaultInfo{"long-stay",
              "KD_Z (and KD) of the first hospital stay one day longer than the stay (H and T "
              "registries)",
              "904 003K.00.0440 \"Значение KD_Z не должно превышать длительность лечения в "
              "календарных днях (определяется на основании дат DATE_Z_1 и DATE_Z_2).\" on KD_Z"},
    FaultInfo{"bad-coupon-number",
              "the high-tech coupon number of the first case has four digits in its third part "
              "(T registries)",
              "904 004F.00.0731 \"Формат номера талона ВМП не соответствует маске "
              "99.9999.99999.999\" on TAL_NUM"},
    FaultInfo{"bad-archive-name", "the archive name begins with a lower-case letter",
              "9008 \"Недопустимое имя файла\""},
    FaultInfo{"extra-file", "a fourth XML file in the archive",
              "9009 \"Ошибка количества файлов.\""},
    FaultInfo{"onco-no-consilium", "the first oncology case without its consilium (CONS)",
              "904 \"В случае не заполнены сведения о проведении консилиума. Признак подозрения "
              "онкозаболевания \"0\". Основной диагноз \"...\" (Z_SL->SL->NAPR, "
              "Z_SL->SL->DS_ONK, Z_SL->SL->DS1)\""},
    FaultInfo{"onco-referral-method",
              "the first oncology case gets a referral of kind 2 that names a method (MET_ISSL)",
              "904 \"Указан метод диагностического исследования, подлежащий заполнениню только "
              "при виде направления 3. Вид направления 2\""},
    FaultInfo{"onco-no-stage", "the oncology block of the first oncology case without STAD",
              "904 \"Для повода обращения \"0\" требуется указание стадии "
              "заболевания(Z_SL->SL->ONK_SL->STAD, Z_SL->SL->ONK_SL->DS1_T)\" before July 2025; "
              "from July 2025 904 003F.00.0981 \"Отсутсвует поле STAD, обязательное для диагноза "
              "\"...\"\""},
    FaultInfo{"onco-surgery-type",
              "the surgery (ONK_USL) of the first oncology case without HIR_TIP",
              "904 001F.00.1410 \"Не указан тип хирургического лечения. Тип услуги "
              "1(ONK_SL->ONK_USL->USL_TIP,ONK_SL->ONK_USL->HIR_TIP)\""},
    FaultInfo{"onco-diagnostic-result",
              "the morphology result of the first oncology case belongs to another study",
              "904 \"Не найдено соответствие кода диагностики \"...\" результату диагностики "
              "\"...\" в справочнике \"N008\"\""},
    FaultInfo{"onco-scheme-none",
              "the first drug of an oncology case has the scheme \"нет\" (and no REGNUM_DOP)",
              "904 \"Значение \"нет\" в лекарственной схеме недопустимо для диагноза .... "
              "Возраст пациента ..., USL_TIP=2\""},
    FaultInfo{"onco-no-regnum-dop",
              "the first drug of an oncology case without REGNUM_DOP (from 2025)",
              "904 003F.00.2665 \"Отсутсвует поле REGNUM_DOP, обязательное для "
              "CODE_SH=\"sh0001\"\""},
    FaultInfo{"onco-injection-amount",
              "the first injection of an oncology drug injects 2 of 1 used (from 2025)",
              "904 001F.08.1060 \"Количество введенного препарата не может превышать количество "
              "израсходованного препарата\""},
    FaultInfo{"onco-injection-reduction",
              "the first injection of an oncology drug without RED_INJ (from 2025)",
              "904 003F.00.2688 \"Отсутсвует обязательное для схемы \"sh0001\" поле RED_INJ\""},
    FaultInfo{"onco-biomarker",
              "the first oncology drug is trastuzumab emtansine (002121) while the HER2 study "
              "shows no over-expression (from 2024)",
              "904 002F.00.0578 \"Для случаев оказания МП пациентам с диагнозом {C50} и "
              "применением ЛП {Трастузумаб эмтанзин} при использовании маркёра {НЕR2}, в "
              "сведениях о результате диагностики (DIAG_RSLT) должен быть указан код {1} - "
              "{Гиперэкспрессия белка HER2}\""},
    FaultInfo{"no-med-dev",
              "the first coronary stent service of an H registry (from 2022) without its medical "
              "device (MED_DEV)",
              "904 003F.00.3230 \"Услуга A16.12.004.009 требует обязательного заполнение "
              "сведений о мед. изделиях\" (a rule of the service family)"},
    FaultInfo{"disp-naz-method",
              "the first prescription (NAZ_R 1) of a dispensary registry names a method (NAZ_V)",
              "904 003F.00.1300 \"При виде назначения 1, поле \"Метод диагностического "
              "исследования\" не заполняется\""},
    FaultInfo{"legacy-no-board-decision",
              "the first case of a version 1.0 high-tech registry (before May 2018) is paid by "
              "tariff group (IDSP 33) without the medical board's decision (VK)",
              "904 \"Для способа оплаты 33 решение ВК указывается в обязательном порядке "
              "(SLUCH->IDSP, SLUCH->VK)\" on IDSP"},
    FaultInfo{"legacy-kind-of-care",
              "the first hospital case of a version 1.0 high-tech registry (before May 2018) "
              "gets the kind of care 13, which T017 does not pair with the conditions 1",
              "904 \"Вид МП 13 не соответствует условиям оказания МП 1 (SLUCH->VIDPOM, "
              "SLUCH->USL_OK)\" on VIDPOM"},
};

}  // namespace

// The span views a constant array with static lifetime, so callers may keep it, and it lists the
// faults in the order written above.
std::span<const FaultInfo> faultCatalogue() {
  return kFaults;
}

// Compares whole names, case included: "wrong-sum" is known, while "Wrong-Sum" and the empty
// string are not.
bool isKnownFault(std::string_view name) {
  for (const auto& f : kFaults) {
    if (f.name == name) {
      return true;
    }
  }
  return false;
}

// Looks at the options alone and not at the catalogue, so a misspelt name simply yields false.
// Names should therefore go through isKnownFault before they are put into the options.
bool hasFault(const Registry& registry, std::string_view name) {
  return registry.options.faults.count(std::string(name)) != 0;
}

namespace {

// Returns a pointer into r.records, or nullptr when no case satisfies the predicate. The pointer
// lets the caller change the case in place, and adding or removing records could leave it
// dangling. The predicate sees the current values, including those changed by faults applied
// earlier.
template <typename Predicate>
CaseData* firstCase(Registry& r, Predicate predicate) {
  for (auto& record : r.records) {
    if (predicate(record.care)) {
      return &record.care;
    }
  }
  return nullptr;
}

// Picks three targets independently: the first case with an oncology block, the first whose block
// has drugs, and the first with a prescription. If record 1 has oncology without drugs and record
// 2 has drugs, the stage is cleared in record 1 and the scheme is changed in record 2.
void applyOncologyFaults(Registry& r) {
  CaseData* onco = firstCase(r, [](const CaseData& c) { return c.oncology.has_value(); });
  if (onco != nullptr) {
    OncologyBlock& o = *onco->oncology;
    if (hasFault(r, "onco-no-consilium")) {
      o.consilium = false;
    }
    if (hasFault(r, "onco-referral-method")) {
      // Replaces a referral that is already there, so the case ends up with this one. Its date is
      // the start of the case, which keeps it tied to the case's own dates.
      o.referral = OncologyReferral{onco->start, "2", "3", "A06.20.004"};
    }
    if (hasFault(r, "onco-no-stage")) {
      o.stage.clear();
    }
    if (hasFault(r, "onco-surgery-type")) {
      o.surgeryType.clear();
    }
    if (hasFault(r, "onco-diagnostic-result")) {
      // The new result depends on the study code so that it differs from what that study allows:
      // code 1 gets result 3, and other codes get result 1.
      o.diagnosticResult = o.diagnosticCode == "1" ? "3" : "1";
    }
  }
  CaseData* drugs = firstCase(
      r, [](const CaseData& c) { return c.oncology.has_value() && !c.oncology->drugs.empty(); });
  if (drugs != nullptr) {
    DrugLine& drug = drugs->oncology->drugs.front();
    // The predicate above guarantees a drug line. That line must also hold at least one injection,
    // because front() on an empty container is undefined, and the reference is taken whichever
    // faults are chosen.
    Injection& injection = drug.injections.front();
    if (hasFault(r, "onco-scheme-none")) {
      drug.scheme = "нет";
      // The number goes together with the scheme, as the catalogue entry promises. Choosing
      // onco-no-regnum-dop as well changes nothing further, since the field is already empty.
      drug.supplementaryNumber.clear();
    }
    if (hasFault(r, "onco-no-regnum-dop")) {
      drug.supplementaryNumber.clear();
    }
    if (hasFault(r, "onco-injection-amount")) {
      injection.injected = "2";
    }
    if (hasFault(r, "onco-injection-reduction")) {
      injection.reduced.clear();
    }
    // Two places have to change together: the drug code on the drug line and the marker result in
    // the oncology block of the same case. Either one alone would not make the contradiction that
    // the expected row describes.
    if (hasFault(r, "onco-biomarker")) {
      drug.regnum = "002121";
      drugs->oncology->markerResult = "2";
    }
  }
  // The prescription is searched for across the whole registry and does not depend on an oncology
  // case being found.
  CaseData* prescribed = firstCase(r, [](const CaseData& c) { return c.prescription.has_value(); });
  if (prescribed != nullptr && hasFault(r, "disp-naz-method")) {
    prescribed->prescription->method = "1";
  }
}

// Empties the device of the first service that has one, searching records and their services in
// order. The return leaves both loops, so later devices stay in place and the fault remains a
// single one. The service line itself is kept.
void applyDeviceFault(Registry& r) {
  for (auto& record : r.records) {
    for (auto& service : record.care.services) {
      if (service.device) {
        service.device.reset();
        return;
      }
    }
  }
}

}  // namespace

// The steps run in a fixed order, and later ones see what earlier ones wrote. It should run once
// per registry, because some steps depend on the current value: a second run would add another day
// to the stay, move the SNILS digit again and turn a version that went from 5.0 to 4.0 back to
// 5.0.
void applyValueFaults(Registry& r) {
  // The code below takes front() of the records without asking again, so an empty registry has to
  // leave here.
  if (r.records.empty()) {
    return;
  }
  CaseData& first = r.records.front().care;
  // A duplicate needs two records, so a registry with one is left alone. The second record takes
  // the number of the first, and the first keeps its own.
  if (hasFault(r, "duplicate-nzap") && r.records.size() > 1) {
    r.records[1].number = r.records[0].number;
  }
  if (hasFault(r, "duplicate-idcase") && r.records.size() > 1) {
    r.records[1].care.idcase = first.idcase;
  }
  if (hasFault(r, "unknown-code")) {
    first.speciality = "999";
  }
  if (hasFault(r, "unknown-diagnosis")) {
    first.diagnosis = "Z99.9";
  }
  // The search gives the end iterator when there is no case with conditions 3, so each use below
  // tests for it before dereferencing. The case found may be the same one as first.
  const auto outpatient = std::find_if(r.records.begin(), r.records.end(),
                                       [](const auto& rec) { return rec.care.conditions == 3; });
  // When the first case is itself out-patient and unknown-diagnosis is also chosen, U04.9
  // overwrites the Z99.9 set above, and the other fault disappears from the data.
  if (outpatient != r.records.end() && hasFault(r, "expired-diagnosis")) {
    outpatient->care.diagnosis = "U04.9";
  }
  if (outpatient != r.records.end() && hasFault(r, "no-licence")) {
    outpatient->care.profile = "136";
    // The services carry their own profile, so they are changed along with the case; otherwise the
    // case and its services would disagree, which is a different fault from the missing licence.
    for (auto& service : outpatient->care.services) {
      service.profile = "136";
    }
  }
  // Comes after the diagnosis changes so that it copies the final code. Together with
  // expired-diagnosis both fields hold U04.9 and are still equal.
  if (outpatient != r.records.end() && hasFault(r, "repeated-diagnosis")) {
    outpatient->care.accompanying = outpatient->care.diagnosis;
  }
  if (hasFault(r, "zero-service-count") && !first.services.empty()) {
    first.services.front().count = "0";
  }
  if (outpatient != r.records.end() && hasFault(r, "no-disease-character")) {
    outpatient->care.character.clear();
  }
  if (hasFault(r, "wrong-result")) {
    // Takes a code from the other group of conditions: a case with conditions 1 gets 201, and a
    // case with other conditions, such as 3, gets 101.
    first.result = first.conditions == 1 ? "201" : "101";
  }
  // Narrower than the out-patient search above: the case must also have form 3 and a purpose
  // already filled in, because the fault replaces a purpose and does not add one. This may
  // therefore be a later record than the one outpatient points to.
  const auto planned = std::find_if(r.records.begin(), r.records.end(), [](const auto& rec) {
    return rec.care.conditions == 3 && rec.care.form == "3" && !rec.care.purpose.empty();
  });
  if (planned != r.records.end() && hasFault(r, "dispensary-without-dn")) {
    planned->care.purpose = "1.3";
  }
  const auto stay = std::find_if(r.records.begin(), r.records.end(),
                                 [](const auto& rec) { return rec.care.conditions == 1; });
  if (stay != r.records.end() && hasFault(r, "long-stay")) {
    // The dates stay as they are, so a stay stored as 5 days becomes 6 and exceeds what its dates
    // allow.
    ++stay->care.bedDays;
  }
  // An empty number means the case has no coupon, and it is not given one. The planted value has
  // the parts 09, 2024, 0001 and 001, while the mask wants five digits in the third.
  if (hasFault(r, "bad-coupon-number") && !first.couponNumber.empty()) {
    first.couponNumber = "09.2024.0001.001";
  }
  if (hasFault(r, "wrong-snils")) {
    // The record refers to its patient by index into r.persons, so other records that share this
    // index see the change too.
    std::string& snils = r.persons[r.records.front().person].snils;
    // In the form 123-456-789 01, index 13 is the last digit of the control number, so the string
    // must have at least 14 characters. The digit moves up by one and 9 wraps to 0: 01 becomes 02,
    // and 09 becomes 00. The result is still a digit, so the format holds and just the checksum
    // fails.
    snils[13] = snils[13] == '9' ? '0' : static_cast<char>(snils[13] + 1);
  }
  if (hasFault(r, "patronymic-sex")) {
    Person& person = r.persons[r.records.front().person];
    // Sex 1 receives the feminine form and other values the masculine one, replacing whatever
    // patronymic was there.
    person.patronymic = person.sex == 1 ? "Петровна" : "Петрович";
  }
  if (hasFault(r, "newborn-surname")) {
    // Searches the persons and not the records, since the surname belongs to the person. The first
    // one with a newborn sign other than 0 is changed and the loop stops; without a newborn
    // nothing happens.
    for (auto& person : r.persons) {
      if (person.newbornSign != "0") {
        person.surname = "Иванов";
        break;
      }
    }
  }
  applyOncologyFaults(r);
  if (hasFault(r, "no-med-dev")) {
    applyDeviceFault(r);
  }
  if (hasFault(r, "wrong-version")) {
    // Swaps to a version that differs from the present one: 5.0 becomes 4.0, and anything else
    // becomes 5.0. Writers that read r.version must run after this.
    r.version = r.version == "5.0" ? "4.0" : "5.0";
  }
}

}  // namespace flk::gen
