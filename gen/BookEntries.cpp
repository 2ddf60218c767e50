/*
 * Builds the rows of the generated reference books as ordered lists of name and value strings,
 * taken from the code tables in codes:: and, at full size, filled up with synthetic diagnoses and
 * services. No builder keeps state between calls, so they can run in any order. Field order within
 * an entry is the order in which the writer puts the fields out. In the element layouts a field
 * name holding a slash, such as insInclude/d_begin, becomes a nested element. Several books carry
 * an extra expired or inactive row beside the table rows.
 */
#include "gen/BookEntries.h"

#include <array>

#include <set>

namespace flk::gen {

std::string text(long long value) {
  return std::to_string(value);
}

// Pads with leading zeros up to width and never cuts: 7 at width 2 gives 07, while 145 at width 3
// stays 145. The size test has to come first, because the subtraction is unsigned and would wrap
// round for a longer number.
std::string padded(long long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  }
  return digits;
}

// Table rows are open-ended: they start at kOpenStart and get no end field at all, so only the
// entry for expiredCode carries one. With extraKey set, the code is written twice, first under
// extraKey and then under key.
Entries classifier(std::span<const codes::Code> rows, std::string_view key,
                   std::string_view nameField, std::string_view start, std::string_view end,
                   std::string_view extraKey, std::string_view expiredCode) {
  Entries out;
  const auto add = [&](std::string_view code, std::string_view name, std::string_view from,
                       std::string_view to) {
    Entry entry;
    if (!extraKey.empty()) {
      entry.emplace_back(extraKey, code);
    }
    entry.emplace_back(key, code);
    entry.emplace_back(nameField, name);
    entry.emplace_back(start, from);
    if (!to.empty()) {
      entry.emplace_back(end, to);
    }
    out.push_back(std::move(entry));
  };
  for (const auto& row : rows) {
    add(row.code, row.name, kOpenStart, {});
  }
  if (!expiredCode.empty()) {
    add(expiredCode, "Исключён из классификатора", kExpiredStart, kExpiredEnd);
  }
  return out;
}

Entries resultEntries(std::span<const codes::Result> rows, std::string_view key,
                      std::string_view nameField, std::string_view start,
                      std::string_view extraKey) {
  Entries out;
  for (const auto& row : rows) {
    Entry entry;
    if (!extraKey.empty()) {
      entry.emplace_back(extraKey, text(row.code));
    }
    entry.emplace_back(key, text(row.code));
    entry.emplace_back(nameField, row.name);
    // DL_USLOV comes from the code itself by integer division: 102 gives 1 and 301 gives 3. A new
    // result therefore has to be numbered within the hundred whose DL_USLOV it should carry.
    entry.emplace_back("DL_USLOV", text(row.code / 100));
    entry.emplace_back(start, kOpenStart);
    out.push_back(std::move(entry));
  }
  return out;
}

// Ids are handed out by position, counting up from first, so the order of names is part of the
// data: a name put in the middle shifts the ids of those after it.
Entries numbered(std::string_view key, std::string_view nameField,
                 std::initializer_list<std::string_view> names, int first) {
  Entries out;
  int id = first;
  for (const auto name : names) {
    out.push_back({{std::string(key), text(id++)},
                   {std::string(nameField), std::string(name)},
                   {"DATEBEG", std::string(kOpenStart)}});
  }
  return out;
}

// The returned codes are views. Those of the synthetic rows point into storage, so the caller must
// keep it alive and unchanged while using the result. It should come in empty, as at full size
// each string in it becomes a diagnosis; without fullSize it is left untouched.
std::vector<codes::Diagnosis> allDiagnoses(const ReferenceSetOptions& options,
                                           std::vector<std::string>& storage) {
  std::vector<codes::Diagnosis> out(codes::diagnoses().begin(), codes::diagnoses().end());
  if (!options.fullSize) {
    return out;
  }
  std::set<std::string_view> known;
  for (const auto& d : out) {
    known.insert(d.code);
  }
  storage.reserve(26 * 100 * 8);
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // No synthetic code begins with U, so the expired U04.9 that mkbEntries adds cannot meet a
    // generated active copy.
    if (letter == 'U') {
      continue;
    }
    for (int rubric = 0; rubric < 100; ++rubric) {
      const std::string base = std::string(1, letter) + padded(rubric, 2);
      // -1 stands for the bare rubric: A00 comes first, then A00.0 to A00.5. Stopping at 5 also
      // means that the withdrawn B99.9 of mkbEntries is never made here.
      for (int sub = -1; sub < 6; ++sub) {
        std::string code = sub < 0 ? base : base + "." + text(sub);
        if (known.count(code) != 0) {
          continue;
        }
        storage.push_back(std::move(code));
      }
    }
  }
  // A separate pass after the last push_back, because a growing vector could move its strings and
  // leave views into them dangling.
  for (const auto& code : storage) {
    const auto letterIndex = code[0] - 'A';
    // The empty block makes blockOf derive one. The chapter is a plain spread of two letters each:
    // A and B give 1, C and D give 2, Z gives 13, which stays within 1..22.
    out.push_back(codes::Diagnosis{code, "Рубрика МКБ-10", {}, letterIndex / 2 + 1});
  }
  return out;
}

// A block from the table wins. Otherwise it is the ten rubrics that share the code's first two
// characters: A15.3 gives A10-A19.
std::string blockOf(const codes::Diagnosis& d) {
  if (!d.block.empty()) {
    return std::string(d.block);
  }
  const std::string start = std::string(d.code.substr(0, 2)) + "0";
  return start + "-" + std::string(d.code.substr(0, 2)) + "9";
}

Entries mkbEntries(const ReferenceSetOptions& options) {
  std::vector<std::string> storage;
  Entries out;
  int id = 1;
  for (const auto& d : allDiagnoses(options, storage)) {
    out.push_back({{"ID", text(id++)},
                   {"MKB_CODE", std::string(d.code)},
                   {"MKB_NAME", std::string(d.name)},
                   {"ID_PARENT", blockOf(d)},
                   {"ACTUAL", "1"},
                   {"DATE_BEG", std::string(kOpenStart)}});
  }
  // A withdrawn code (not actual) and one whose validity ended: neither may appear in registries.
  out.push_back({{"ID", text(id++)},
                 {"MKB_CODE", "B99.9"},
                 {"MKB_NAME", "Изъятая рубрика"},
                 {"ACTUAL", "0"},
                 {"DATE_BEG", std::string(kExpiredStart)}});
  // Still marked actual, so only its period rules it out, whereas the row before has no end date
  // and is ruled out by ACTUAL alone.
  out.push_back({{"ID", text(id++)},
                 {"MKB_CODE", "U04.9"},
                 {"MKB_NAME", "Тяжёлый острый респираторный синдром"},
                 {"ACTUAL", "1"},
                 {"DATE_BEG", std::string(kExpiredStart)},
                 {"DATE_END", std::string(kExpiredEnd)}});
  return out;
}

// Walks the same list as mkbEntries, so for equal options an ID means the same diagnosis in both
// books. The two invalid rows and the dates are left out here.
Entries icdOidEntries(const ReferenceSetOptions& options) {
  std::vector<std::string> storage;
  Entries out;
  int id = 1;
  for (const auto& d : allDiagnoses(options, storage)) {
    out.push_back(
        {{"ID", text(id++)}, {"ICD10", std::string(d.code)}, {"NAME", std::string(d.name)}});
  }
  return out;
}

// Services: the real ones and, at full size, tens of thousands of further codes.
Entries serviceEntries(const ReferenceSetOptions& options) {
  Entries out;
  for (const auto& s : codes::services()) {
    out.push_back({{"ID", std::string(s.code)},
                   {"NAME", std::string(s.name)},
                   {"TYPE", text(s.type)},
                   {"DATEBEG", std::string(kOpenStart)}});
  }
  // Its suffix 999 lies outside the 101 to 145 made below, so the loops cannot add an active copy.
  out.push_back({{"ID", "A16.01.999"},
                 {"NAME", "Исключённая услуга"},
                 {"TYPE", "0"},
                 {"DATEBEG", std::string(kExpiredStart)},
                 {"DATEEND", std::string(kExpiredEnd)}});
  // Adds 30 x 30 x 45 = 40500 codes, from A01.01.101 to A30.30.145; the offset of 100 makes the
  // last part start at 101.
  if (options.fullSize) {
    for (int section = 1; section <= 30; ++section) {
      for (int group = 1; group <= 30; ++group) {
        for (int item = 1; item <= 45; ++item) {
          out.push_back({{"ID", "A" + padded(section, 2) + "." + padded(group, 2) + "." +
                                    padded(item + 100, 3)},
                         {"NAME", "Медицинская услуга"},
                         {"TYPE", "0"},
                         {"DATEBEG", std::string(kOpenStart)}});
        }
      }
    }
  }
  return out;
}

Entries documentEntries(const ReferenceSetOptions&) {
  Entries out;
  for (const auto& d : codes::documentTypes()) {
    out.push_back({{"ID", std::string(d.id)},
                   {"DocName", std::string(d.name)},
                   {"DATE_BEG", std::string(kOpenStart)},
                   {"RDOCSER", std::string(d.seriesMask)},
                   {"RDOCNUM", std::string(d.numberMask)}});
  }
  return out;
}

Entries insurerEntries(const ReferenceSetOptions&) {
  Entries out;
  for (const auto& i : codes::insurers()) {
    out.push_back({{"SMOCOD", std::string(i.code)},
                   {"NAM_SMOP", std::string(i.name)},
                   {"insInclude/d_begin", std::string(kOpenStart)}});
  }
  // The two dates share the prefix insInclude and stand next to each other, so writeFields puts
  // them into one insInclude element. An unprefixed field between them would split it in two.
  out.push_back({{"SMOCOD", "09004"},
                 {"NAM_SMOP", "ООО \"Ликвидированная СК\""},
                 {"insInclude/d_begin", std::string(kExpiredStart)},
                 {"insInclude/d_end", std::string(kExpiredEnd)}});
  return out;
}

// Serves two books of nearly the same shape. withId picks the check kinds, with the code doubled
// under ID and the name in VIDNAME; otherwise the experts are listed, with the name in fio.
Entries expertEntries(bool withId) {
  Entries out;
  const auto rows = withId ? codes::checkKinds() : codes::experts();
  for (const auto& e : rows) {
    Entry entry;
    if (withId) {
      entry.emplace_back("ID", e.code);
    }
    entry.emplace_back("n_expert", e.code);
    entry.emplace_back(withId ? "VIDNAME" : "fio", e.name);
    entry.emplace_back("expInclude/Date_b", kOpenStart);
    out.push_back(std::move(entry));
  }
  return out;
}

Entries profileEntries(const ReferenceSetOptions&) {
  Entries out;
  for (const auto& p : codes::profiles()) {
    out.push_back({{"ID", std::string(p.code)},
                   {"NAME", std::string(p.name)},
                   {"IS_NOT_OMS", "0"},
                   {"DATE_BEG", std::string(kOpenStart)}});
  }
  // Known and in date, but flagged in IS_NOT_OMS: a check that looked only at presence and period
  // would accept it.
  out.push_back({{"ID", "2"},
                 {"NAME", "акушерскому делу"},
                 {"IS_NOT_OMS", "1"},
                 {"DATE_BEG", std::string(kOpenStart)}});
  return out;
}

// RECID is the row's position from 1, so inserting a row renumbers those after it.
// codes::oldSpecialityOf hands out a RECID too, and the two have to agree.
Entries oldSpecialityEntries(const ReferenceSetOptions&) {
  Entries out;
  int recid = 1;
  for (const auto& s : codes::oldSpecialities()) {
    out.push_back({{"RECID", text(recid)},
                   {"CODE", std::string(s.code)},
                   {"NAME", std::string(s.name)},
                   {"DATE_BEG", std::string(kOpenStart)}});
    ++recid;
  }
  return out;
}

// The name column of this table holds the kind of care, so it goes to HVID, and HMNAME is put
// together from the code.
Entries highTechMethodEntries(const ReferenceSetOptions&) {
  Entries out;
  for (const auto& m : codes::highTechMethods()) {
    out.push_back({{"IDHM", std::string(m.code)},
                   {"HMNAME", "Метод высокотехнологичной помощи " + std::string(m.code)},
                   {"HVID", std::string(m.name)},
                   {"DATEBEG", std::string(kOpenStart)}});
  }
  return out;
}

Entries tariffGroupEntries(const ReferenceSetOptions&) {
  Entries out;
  for (const auto& g : codes::tariffGroups()) {
    out.push_back({{"K_KSG", std::string(g.code)},
                   {"N_KSG", std::string(g.name)},
                   {"DATEBEG", std::string(kOpenStart)}});
  }
  return out;
}

Entries territoryEntries(const ReferenceSetOptions&) {
  Entries out;
  for (const auto& t : codes::territories()) {
    out.push_back({{"KOD_TF", std::string(t.code)},
                   {"KOD_OKATO", std::string(t.code) + "000"},
                   {"SUBNAME", std::string(t.name)},
                   {"DATEBEG", std::string(kOpenStart)}});
  }
  return out;
}

Entries insuredProfileEntries(const ReferenceSetOptions&) {
  Entries out;
  for (const auto& setting : codes::profileSettings()) {
    out.push_back(
        {{"PROFIL", std::to_string(setting.profile)}, {"DATEBEG", std::string(kOpenStart)}});
  }
  for (const char* profile : {"60", "84"}) {
    out.push_back({{"PROFIL", profile}, {"DATEBEG", std::string(kOpenStart)}});
  }
  return out;
}

namespace {

// The first match wins. An unknown code gives an empty view and no error, so the caller's joined
// name just lacks that half.
std::string_view nameOf(std::span<const codes::Code> table, std::string_view code) {
  for (const codes::Code& row : table) {
    if (row.code == code) {
      return row.name;
    }
  }
  return {};
}

}  // namespace

// Written as the regional books of later years are: the pair as one key CODEST, its name and the
// period under DATE_BEG/DATE_END. The last pair ended years ago and keeps the period honest.
Entries kindOfCareEntries(const ReferenceSetOptions&) {
  struct Pair {
    const char* conditions;
    const char* kind;
    std::string_view end;
  };
  static constexpr std::array<Pair, 7> kPairs{{{"1", "31", {}},
                                               {"1", "32", {}},
                                               {"2", "31", {}},
                                               {"3", "12", {}},
                                               {"3", "13", {}},
                                               {"4", "21", {}},
                                               {"3", "11", kExpiredEnd}}};
  Entries out;
  // The pair 3 and 12 becomes CODEST 3,12. Unlike in classifier, DATE_END is a field of every row,
  // empty where the pair is still in force; the same test picks the start date.
  for (const auto& [conditions, kind, end] : kPairs) {
    out.push_back({{"CODEST", std::string(conditions) + "," + kind},
                   {"NAME", std::string(nameOf(codes::conditions(), conditions)) + ": " +
                                std::string(nameOf(codes::kindsOfCare(), kind))},
                   {"DATE_BEG", std::string(end.empty() ? kOpenStart : kExpiredStart)},
                   {"DATE_END", std::string(end)}});
  }
  return out;
}

Entries highTechDiagnosisEntries(const ReferenceSetOptions&) {
  Entries out;
  for (const auto& m : codes::highTechMethods()) {
    out.push_back({{"METOD_HMP", std::string(m.code)},
                   {"DS1", std::string(codes::kHighTechDiagnosis)},
                   {"DATEBEG", std::string(kOpenStart)}});
  }
  return out;
}

// Takes method and kind from the same table as highTechMethodEntries, so the pairs in the two
// books cannot drift apart.
Entries highTechKindEntries(const ReferenceSetOptions&) {
  Entries out;
  for (const auto& m : codes::highTechMethods()) {
    out.push_back({{"METOD_HMP", std::string(m.code)},
                   {"VID_HMP", std::string(m.name)},
                   {"DATEBEG", std::string(kOpenStart)}});
  }
  return out;
}

Entries highTechProfileEntries(const ReferenceSetOptions&) {
  Entries out;
  for (const auto& m : codes::highTechMethods()) {
    out.push_back({{"PROFIL", std::to_string(codes::kHighTechProfile)},
                   {"VID_HMP", std::string(m.name)},
                   {"DATEBEG", std::string(kOpenStart)}});
  }
  return out;
}

// Writes two rows for each profile setting, one per sex, so none of these profiles is closed to
// either sex.
Entries profileSexEntries(const ReferenceSetOptions&) {
  Entries out;
  for (const auto& setting : codes::profileSettings()) {
    for (const char* sex : {"1", "2"}) {
      out.push_back({{"PROFIL", std::to_string(setting.profile)},
                     {"W", sex},
                     {"DATEBEG", std::string(kOpenStart)}});
    }
  }
  return out;
}

// Oncology books: the diagnostics of breast cancer with their results, so that the derived pairs
// of diagnostics and diagnoses hold the codes that oncology cases use.
Entries oncologyEntries(std::string_view book, const ReferenceSetOptions&) {
  const std::string start(kOpenStart);
  if (book == "N001") {
    return numbered("ID_PrOt", "PrOt_NAME",
                    {"Противопоказания к проведению хирургического лечения",
                     "Противопоказания к проведению химиотерапевтического лечения",
                     "Противопоказания к проведению лучевой терапии",
                     "Отказ от проведения хирургического лечения",
                     "Отказ от проведения химиотерапевтического лечения",
                     "Отказ от проведения лучевой терапии"});
  }
  // The part of the key after ID_ names the other two fields and prefixes the code. N002 has the
  // key ID_St, so the suffix is St and the fields are DS_St and KOD_St, with codes St1 to St4;
  // N003 gives T1 to T4 in the same way.
  if (book == "N002" || book == "N003" || book == "N004" || book == "N005") {
    const std::string key = book == "N002"   ? "ID_St"
                            : book == "N003" ? "ID_T"
                            : book == "N004" ? "ID_N"
                                             : "ID_M";
    const std::string suffix = key.substr(3);
    Entries out;
    for (int i = 1; i <= 4; ++i) {
      out.push_back({{key, text(i)},
                     {"DS_" + suffix, "C50"},
                     {"KOD_" + suffix, suffix + text(i)},
                     {"DATEBEG", start}});
    }
    return out;
  }
  // The four ids of 1 point at the first rows of N002 to N005, so those books must keep an id 1.
  if (book == "N006") {
    return {{{"ID_gr", "1"},
             {"DS_gr", "C50"},
             {"ID_St", "1"},
             {"ID_T", "1"},
             {"ID_N", "1"},
             {"ID_M", "1"},
             {"DATEBEG", start}}};
  }
  if (book == "N007") {
    return {{{"ID_Mrf", "1"}, {"Mrf_NAME", "Гистологический тип опухоли"}, {"DATEBEG", start}},
            {{"ID_Mrf", "2"}, {"Mrf_NAME", "Степень дифференцировки"}, {"DATEBEG", start}}};
  }
  // ID_Mrf refers to N007: values 1 and 2 belong to its row 1, value 3 to row 2. Renumbering there
  // means changing this book and N009.
  if (book == "N008") {
    return {{{"ID_R_M", "1"}, {"ID_Mrf", "1"}, {"R_M_NAME", "Рак"}, {"DATEBEG", start}},
            {{"ID_R_M", "2"}, {"ID_Mrf", "1"}, {"R_M_NAME", "Саркома"}, {"DATEBEG", start}},
            {{"ID_R_M", "3"}, {"ID_Mrf", "2"}, {"R_M_NAME", "Высокая"}, {"DATEBEG", start}}};
  }
  if (book == "N009") {
    return {{{"ID_M_D", "1"}, {"DS_Mrf", "C50"}, {"ID_Mrf", "1"}, {"DATEBEG", start}},
            {{"ID_M_D", "2"}, {"DS_Mrf", "C18"}, {"ID_Mrf", "2"}, {"DATEBEG", start}}};
  }
  if (book == "N010") {
    return {{{"ID_Igh", "1"},
             {"KOD_Igh", "HER2"},
             {"IGH_NAME", "Экспрессия HER2"},
             {"DATEBEG", start}}};
  }
  if (book == "N011") {
    return {{{"ID_R_I", "1"},
             {"ID_Igh", "1"},
             {"KOD_R_I", "1"},
             {"R_I_NAME", "Гиперэкспрессия"},
             {"DATEBEG", start}},
            {{"ID_R_I", "2"},
             {"ID_Igh", "1"},
             {"KOD_R_I", "2"},
             {"R_I_NAME", "Отсутствие"},
             {"DATEBEG", start}}};
  }
  if (book == "N012") {
    return {{{"ID_I_D", "1"}, {"DS_Igh", "C50"}, {"ID_Igh", "1"}, {"DATEBEG", start}}};
  }
  // The order makes surgery 1 and drug therapy 2, the numbers writeOncology and writeDrugTherapy
  // put into USL_TIP.
  if (book == "N013") {
    return numbered(
        "ID_TLech", "TLech_NAME",
        {"Хирургическое лечение", "Лекарственная противоопухолевая терапия", "Лучевая терапия",
         "Химиолучевая терапия", "Неспецифическое лечение", "Диагностика"});
  }
  if (book == "N014") {
    return numbered("ID_THir", "THir_NAME",
                    {"Первичной опухоли", "Метастазов", "Симптоматическое",
                     "Выполнено хирургическое стадирование"});
  }
  if (book == "N015") {
    return numbered("ID_TLek_L", "TLek_NAME_L",
                    {"Первая линия", "Вторая линия", "Третья линия", "Линии после третьей"});
  }
  if (book == "N016") {
    return numbered("ID_TLek_V", "TLek_NAME_V", {"Первый цикл линии", "Последующие циклы линии"});
  }
  if (book == "N017") {
    return numbered("ID_TLuch", "TLuch_NAME",
                    {"Первичной опухоли", "Метастазов", "Симптоматическая"});
  }
  // Numbering starts at 0 here and in N019, so 0 is a real code and not a missing one: these six
  // names get 0 to 5, the five of N019 get 0 to 4.
  if (book == "N018") {
    return numbered("ID_REAS", "REAS_NAME",
                    {"Первичное лечение", "Лечение при рецидиве", "Лечение при прогрессировании",
                     "Динамическое наблюдение", "Диспансерное наблюдение", "Диагностика"},
                    0);
  }
  if (book == "N019") {
    return numbered("ID_CONS", "CONS_NAME",
                    {"Отсутствует необходимость проведения консилиума",
                     "Определена тактика обследования", "Определена тактика лечения",
                     "Изменена тактика лечения", "Консилиум не проведён при необходимости"},
                    0);
  }
  // These ids are text with leading zeros that must be kept, so they are not made with text(). The
  // N021 row below refers to 000764.
  if (book == "N020") {
    return {{{"ID_LEKP", "000074"}, {"MNN", "Трастузумаб"}, {"DATEBEG", start}},
            {{"ID_LEKP", "000764"}, {"MNN", "Доксорубицин"}, {"DATEBEG", start}},
            {{"ID_LEKP", "002121"}, {"MNN", "Трастузумаб эмтанзин"}, {"DATEBEG", start}}};
  }
  // Reached by any name not matched above; of the names in kOncologyBooks that is only N021.
  return {{{"ID_ZAP", "1"}, {"CODE_SH", "sh0001"}, {"ID_LEKP", "000764"}, {"DATEBEG", start}}};
}

Entries oidEntries(std::string_view key,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> rows) {
  Entries out;
  for (const auto& [code, name] : rows) {
    out.push_back({{std::string(key), std::string(code)},
                   {"NAME", std::string(name)},
                   {"DATE_BEG", std::string(kOpenStart)}});
  }
  return out;
}

}  // namespace flk::gen
