#include "gen/ReferenceSet.h"

#include "gen/Codes.h"
#include "gen/XmlWriter.h"

#include <cstdio>
#include <functional>
#include <set>
#include <stdexcept>
#include <utility>

namespace flk::gen {

namespace {

using Field = std::pair<std::string, std::string>;
using Entry = std::vector<Field>;
using Entries = std::vector<Entry>;

constexpr std::string_view kOpenStart = "01.01.2011";
constexpr std::string_view kExpiredStart = "01.01.2005";
constexpr std::string_view kExpiredEnd = "31.12.2015";
constexpr std::string_view kFileDate = "15.01.2025";

// How a book file lays out its entries.
enum class Layout {
  Elements,     // packet/zglv header, one zap per entry, fields as child elements
  Regional,     // the same with the header in capitals (ZGLV/VERSION), as regional books write it
  Attributes,   // no header, fields as attributes of each entry
  EntriesForm,  // federal entries form: root/entries/entry with child elements
};

struct BookFile {
  std::string_view book;  // book or memory-table name, for the reader of this table
  std::string_view file;
  Layout layout;
  FileEncoding encoding;
  std::string_view version;
  std::function<Entries(const ReferenceSetOptions&)> entries;
};

std::string text(long long value) {
  return std::to_string(value);
}

std::string padded(long long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  }
  return digits;
}

// Entries of a plain classifier: key, optional duplicate key, name and the validity period.
// One extra entry that expired years ago keeps the books honest about validity periods.
Entries classifier(std::span<const codes::Code> rows, std::string_view key,
                   std::string_view nameField, std::string_view start, std::string_view end,
                   std::string_view extraKey = {}, std::string_view expiredCode = {}) {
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
    entry.emplace_back("DL_USLOV", text(row.code / 100));
    entry.emplace_back(start, kOpenStart);
    out.push_back(std::move(entry));
  }
  return out;
}

Entries numbered(std::string_view key, std::string_view nameField,
                 std::initializer_list<std::string_view> names, int first = 1) {
  Entries out;
  int id = first;
  for (const auto name : names) {
    out.push_back({{std::string(key), text(id++)},
                   {std::string(nameField), std::string(name)},
                   {"DATEBEG", std::string(kOpenStart)}});
  }
  return out;
}

// ICD-10 codes: the real ones the registries use and, for the full-size set, every rubric and
// subrubric of the letters so the book has the real order of magnitude.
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
    if (letter == 'U') {
      continue;
    }
    for (int rubric = 0; rubric < 100; ++rubric) {
      const std::string base = std::string(1, letter) + padded(rubric, 2);
      for (int sub = -1; sub < 6; ++sub) {
        std::string code = sub < 0 ? base : base + "." + text(sub);
        if (known.count(code) != 0) {
          continue;
        }
        storage.push_back(std::move(code));
      }
    }
  }
  for (const auto& code : storage) {
    const auto letterIndex = code[0] - 'A';
    out.push_back(codes::Diagnosis{code, "Рубрика МКБ-10", {}, letterIndex / 2 + 1});
  }
  return out;
}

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
  out.push_back({{"ID", text(id++)},
                 {"MKB_CODE", "U04.9"},
                 {"MKB_NAME", "Тяжёлый острый респираторный синдром"},
                 {"ACTUAL", "1"},
                 {"DATE_BEG", std::string(kExpiredStart)},
                 {"DATE_END", std::string(kExpiredEnd)}});
  return out;
}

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
  out.push_back({{"ID", "A16.01.999"},
                 {"NAME", "Исключённая услуга"},
                 {"TYPE", "0"},
                 {"DATEBEG", std::string(kExpiredStart)},
                 {"DATEEND", std::string(kExpiredEnd)}});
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
  out.push_back({{"SMOCOD", "09004"},
                 {"NAM_SMOP", "ООО \"Ликвидированная СК\""},
                 {"insInclude/d_begin", std::string(kExpiredStart)},
                 {"insInclude/d_end", std::string(kExpiredEnd)}});
  return out;
}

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
  out.push_back({{"ID", "2"},
                 {"NAME", "акушерскому делу"},
                 {"IS_NOT_OMS", "1"},
                 {"DATE_BEG", std::string(kOpenStart)}});
  return out;
}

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
  if (book == "N020") {
    return {{{"ID_LEKP", "000074"}, {"MNN", "Трастузумаб"}, {"DATEBEG", start}},
            {{"ID_LEKP", "000764"}, {"MNN", "Доксорубицин"}, {"DATEBEG", start}},
            {{"ID_LEKP", "002121"}, {"MNN", "Трастузумаб эмтанзин"}, {"DATEBEG", start}}};
  }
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

const std::vector<BookFile>& bookFiles() {
  using codes::Code;
  static const std::vector<BookFile> files = {
      {"F002", "F002.xml", Layout::Elements, FileEncoding::Cp1251, "2.1", insurerEntries},
      {"F004", "F004-621_2015_12_07_12_16.XML", Layout::Elements, FileEncoding::Cp1251, "1.0",
       [](const auto&) { return expertEntries(false); }},
      {"F006", "F006-0_2012_09_15_00_00.XML", Layout::Elements, FileEncoding::Cp1251, "1.0",
       [](const auto&) { return expertEntries(true); }},
      {"F008",
       "F008-0_2012_09_15_00_00.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       [](const auto&) {
         return classifier(codes::policyTypes(), "ID", "NAME", "D_BEGIN", "DATE_END");
       }},
      {"F011",
       "F011-30_2015_02_09_02_11.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       documentEntries},
      {"F014",
       "F014.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       [](const auto&) {
         return classifier(codes::refusalReasons(), "ID", "NAME", "DATE_BEG", "DATE_END", {}, "45");
       }},
      {"M001", "MKB.XML", Layout::EntriesForm, FileEncoding::Cp1251, {}, mkbEntries},
      {"M002",
       "1.2.643.5.1.13.13.99.2.734.xml",
       Layout::EntriesForm,
       FileEncoding::Utf8,
       {},
       icdOidEntries},
      {"T052", "T052.xml", Layout::Elements, FileEncoding::Cp1251, "1.0",
       [](const auto&) {
         return classifier(codes::emergencyDiagnoses(), "CODEST", "NAME", "DATE_BEG", "DATE_END");
       }},
      {"T054", "T054.xml", Layout::Elements, FileEncoding::Cp1251, "1.0",
       [](const auto&) {
         return classifier(codes::deviceServices(), "CODEST", "NAME", "DATE_BEG", "DATE_END");
       }},
      {"1.2.643.5.1.13.13.11.1079",
       "1.2.643.5.1.13.13.11.1079.xml",
       Layout::EntriesForm,
       FileEncoding::Utf8,
       {},
       [](const auto&) {
         return oidEntries(
             "RZN", {{"151280", "Стент коронарный"}, {"136240", "Эндопротез коленного сустава"}});
       }},
      {"1.2.643.5.1.13.13.11.1358",
       "1.2.643.5.1.13.13.11.1358.xml",
       Layout::EntriesForm,
       FileEncoding::Utf8,
       {},
       [](const auto&) {
         return oidEntries("ID", {{"1", "мг"}, {"2", "мл"}, {"3", "ЕД"}});
       }},
      {"1.2.643.5.1.13.13.11.1468",
       "1.2.643.5.1.13.13.11.1468.xml",
       Layout::EntriesForm,
       FileEncoding::Utf8,
       {},
       [](const auto&) {
         return oidEntries("ID", {{"1", "Внутривенный"}, {"2", "Пероральный"}, {"3", "Подкожный"}});
       }},
      {"V001", "V001-.XML", Layout::Attributes, FileEncoding::Cp1251, {}, serviceEntries},
      {"V001_M",
       "V001_M.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       [](const auto&) {
         auto out = classifier(codes::standards(), "ID", "NAME", "DATE_BEG", "DATE_END");
         for (auto& entry : out) {
           entry.emplace_back("TYPE", "0");
         }
         return out;
       }},
      {"V002",
       "V002-1549_2018_01_15_01_15.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       profileEntries},
      {"V004",
       "V004-52_2015_05_22_05_11.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       [](const auto&) {
         return classifier(codes::posts(), "ID", "NAME", "DATE_BEG", "DATE_END");
       }},
      {"V006",
       "V006-0_2012_09_15_00_00.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       [](const auto&) {
         return classifier(codes::conditions(), "ID", "NAME", "DATE_BEG", "DATE_END");
       }},
      {"V008",
       "V008-19_2014_07_07_07_08.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       [](const auto&) {
         return classifier(codes::kindsOfCare(), "ID", "NAME", "DATE_BEG", "DATE_END", {}, "5");
       }},
      // The book reads IDRMP and IDSP; the format reading looks the same codes up by ID.
      {"V009", "V009.XML", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return resultEntries(codes::results(), "IDRMP", "RMPNAME", "DATEBEG", "ID");
       }},
      {"V010", "V010-76_2014_07_25_07_16.XML", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::paymentMethods(), "IDSP", "SPNAME", "DATEBEG", "DATEEND", "ID");
       }},
      {"V012",
       "V012-0_2012_09_15_00_00.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       [](const auto&) { return resultEntries(codes::outcomes(), "ID", "NAME", "DATE_BEG", {}); }},
      {"V014",
       "V014-0_2012_09_15_00_00.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       [](const auto&) {
         return classifier(codes::formsOfCare(), "IDFRMP", "FRMPNAME", "DATE_BEG", "DATE_END");
       }},
      {"V015",
       "V015-339_2014_05_22_05_12.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       oldSpecialityEntries},
      {"V016", "V016-0_2012_09_15_00_00.XML", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::dispensaryKinds(), "IDDT", "DTNAME", "DATEBEG", "DATEEND");
       }},
      {"V017", "V017.XML", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::dispensaryResults(), "IDDR", "DRNAME", "DATEBEG", "DATEEND");
       }},
      {"V018", "V018.XML", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::highTechKinds(), "IDHVID", "HVIDNAME", "DATEBEG", "DATEEND");
       }},
      {"V019", "V019.XML", Layout::Elements, FileEncoding::Cp1251, "2.1", highTechMethodEntries},
      {"V020", "V020.xml", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::bedProfiles(), "IDK_PR", "K_PRNAME", "DATEBEG", "DATEEND");
       }},
      {"V021", "V021.xml", Layout::Elements, FileEncoding::Utf8, "4.1",
       [](const auto&) {
         return classifier(codes::specialities(), "IDSPEC", "SPECNAME", "DATEBEG", "DATEEND", {},
                           "299");
       }},
      {"V022", "REF_V022", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::specialities(), "IDSPEC", "SPECNAME", "DATEBEG", "DATEEND");
       }},
      {"V023", "V023.xml", Layout::Elements, FileEncoding::Cp1251, "2.1", tariffGroupEntries},
      {"V024", "V024.xml", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::extraCriteria(), "IDDKK", "DKKNAME", "DATEBEG", "DATEEND");
       }},
      {"V025", "V025.xml", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::visitPurposes(), "IDPC", "N_PC", "DATEBEG", "DATEEND");
       }},
      {"V026", "V026.xml", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::clinicalGroups(), "K_KPG", "N_KPG", "DATEBEG", "DATEEND");
       }},
      {"V027", "V027.xml", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::diseaseCharacters(), "IDCZ", "N_CZ", "DATEBEG", "DATEEND");
       }},
      {"V028", "V028.xml", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::referralKinds(), "IDVN", "N_VN", "DATEBEG", "DATEEND");
       }},
      {"V029", "V029.xml", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::examinationMethods(), "IDMET", "N_MET", "DATEBEG", "DATEEND");
       }},
      {"V031", "V031.xml", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         static constexpr std::array rows{Code{"1", "Противоопухолевые препараты"},
                                          Code{"2", "Препараты сопроводительной терапии"}};
         return classifier(rows, "DrugGroupCode", "DrugGroupName", "DATEBEG", "DATEEND");
       }},
      {"V032", "V032.xml", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         static constexpr std::array rows{Code{"sh0001", "Схема лекарственной терапии 1"}};
         return classifier(rows, "ScheDrugGrCd", "Name", "DATEBEG", "DATEEND");
       }},
  };
  return files;
}

// Memory tables read by file mask, and the two books the format reading needs besides the table.
const std::vector<BookFile>& tableFiles() {
  static const std::vector<BookFile> files = {
      {"tblV004_D", "V004_D-1_2019_01_01_00_00.xml", Layout::Regional, FileEncoding::Cp1251, "1.0",
       [](const auto&) { return classifier(codes::posts(), "ID", "NAME", "DATEBEG", "DATEEND"); }},
      {"tblV005",
       "V005-0_2012_09_15_00_00.xml",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       [](const auto&) { return classifier(codes::sexes(), "ID", "NAME", "DATEBEG", "DATEEND"); }},
      {"tblF010", "F010.xml", Layout::Elements, FileEncoding::Cp1251, "2.1", territoryEntries},
      {"tblK006", "K006.xml", Layout::Regional, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::coefficients(), "CODE", "NAME", "DATEBEG", "DATEEND");
       }},
  };
  return files;
}

void writeFields(XmlWriter& xml, const Entry& entry) {
  std::string openGroup;
  for (const auto& [name, value] : entry) {
    const auto slash = name.find('/');
    const std::string group = slash == std::string::npos ? std::string() : name.substr(0, slash);
    if (group != openGroup) {
      if (!openGroup.empty()) {
        xml.close();
      }
      if (!group.empty()) {
        xml.open(group);
      }
      openGroup = group;
    }
    xml.leaf(slash == std::string::npos ? name : name.substr(slash + 1), value);
  }
  if (!openGroup.empty()) {
    xml.close();
  }
}

void writeHeader(XmlWriter& xml, std::string_view type, std::string_view version,
                 bool capitals = false) {
  xml.open(capitals ? "ZGLV" : "zglv");
  xml.leaf(capitals ? "TYPE" : "type", type);
  xml.leaf(capitals ? "VERSION" : "version", version);
  xml.leaf(capitals ? "DATE" : "date", kFileDate);
  xml.close();
}

void saveOrThrow(XmlWriter& xml, const std::filesystem::path& path) {
  if (!xml.save(path)) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

void writeBook(const std::filesystem::path& folder, const BookFile& book,
               const ReferenceSetOptions& options) {
  XmlWriter xml(book.encoding);
  const Entries entries = book.entries(options);
  switch (book.layout) {
    case Layout::Elements:
    case Layout::Regional:
      xml.open("packet");
      writeHeader(xml, book.book, book.version, book.layout == Layout::Regional);
      for (const auto& entry : entries) {
        xml.open("zap");
        writeFields(xml, entry);
        xml.close();
      }
      xml.close();
      break;
    case Layout::Attributes:
      xml.open("packet");
      for (const auto& entry : entries) {
        xml.empty("rec", entry);
      }
      xml.close();
      break;
    case Layout::EntriesForm:
      xml.open("refbook", {{"oid", book.book}});
      xml.open("entries");
      for (const auto& entry : entries) {
        xml.open("entry");
        writeFields(xml, entry);
        xml.close();
      }
      xml.close();
      xml.close();
      break;
  }
  saveOrThrow(xml, folder / book.file);
}

struct Organisation {
  std::string code;
  std::string name;
};

std::vector<Organisation> allOrganisations(const ReferenceSetOptions& options) {
  std::vector<Organisation> out;
  for (const auto& o : codes::organisations()) {
    out.push_back({std::string(o.code), std::string(o.name)});
  }
  if (options.fullSize) {
    for (int n = 100; n < 3100; ++n) {
      out.push_back({"09" + padded(n, 4), "ГБУЗ \"Медицинская организация № " + text(n) + "\""});
    }
  }
  return out;
}

// Organisations with their units: the book reads the organisation's attributes, the units table
// the first unit of each organisation of the region.
void writeOrganisations(const std::filesystem::path& folder, const ReferenceSetOptions& options) {
  XmlWriter xml(FileEncoding::Cp1251);
  xml.open("packet");
  writeHeader(xml, "F003", "2.1");
  const auto writeOne = [&](const std::string& code, const std::string& name,
                            std::string_view begin, std::string_view end) {
    if (end.empty()) {
      xml.open("medCompany", {{"MCOD", code}, {"NAM_MOP", name}, {"D_BEGIN", begin}});
    } else {
      xml.open("medCompany",
               {{"MCOD", code}, {"NAM_MOP", name}, {"D_BEGIN", begin}, {"D_END", end}});
    }
    xml.open("PODR");
    for (int unit = 1; unit <= 3; ++unit) {
      const std::string unitCode = unit == 1 ? codes::unitOf(code) : code + padded(unit, 2);
      xml.empty("item2", {{"ID_PODR", unitCode}, {"NAM_PODR", "Подразделение " + text(unit)}});
    }
    xml.close();
    xml.close();
  };
  for (const auto& o : allOrganisations(options)) {
    writeOne(o.code, o.name, kOpenStart, {});
  }
  writeOne("090099", "ГБУЗ \"Закрытая участковая больница\"", kExpiredStart, kExpiredEnd);
  writeOne("010001", "ГБУЗ \"Больница другого региона\"", kOpenStart, {});
  xml.close();
  saveOrThrow(xml, folder / "F003-98754_2018_07_25_07_15.XML");
}

// The ICD-10 tree: chapter, block and code levels.
void writeDiagnosisTree(const std::filesystem::path& folder, const ReferenceSetOptions& options) {
  std::vector<std::string> storage;
  const auto all = allDiagnoses(options, storage);
  XmlWriter xml(FileEncoding::Cp1251);
  xml.open("MKB10");
  for (const auto& chapter : codes::chapters()) {
    xml.open("CLASS");
    xml.open("item", {{"ID", chapter.roman}, {"NAME", chapter.name}});
    std::vector<std::string> blocks;
    for (const auto& d : all) {
      if (d.chapter == chapter.number) {
        const std::string block = blockOf(d);
        if (blocks.empty() || blocks.back() != block) {
          blocks.push_back(block);
        }
      }
    }
    for (const auto& block : blocks) {
      xml.open("BLOCK");
      xml.open("item1", {{"ID", block}});
      for (const auto& d : all) {
        if (d.chapter == chapter.number && blockOf(d) == block) {
          xml.open("CODE");
          xml.empty("item2", {{"ID", d.code}, {"NAME", d.name}});
          xml.close();
        }
      }
      xml.close();
      xml.close();
    }
    xml.close();
    xml.close();
  }
  xml.close();
  saveOrThrow(xml, folder / "M001.xml");
}

// A group of licensed kinds of work: conditions and kind of care with the profiles it covers.
struct LicenceGroup {
  int id;
  int conditions;
  std::string_view kind;
  std::vector<int> profiles;
};

const std::vector<LicenceGroup>& licenceGroups() {
  static const std::vector<LicenceGroup> groups = {
      {1, 1, "31", {97, 112, 100, 53, 81, 68, 60}},
      {2, 2, "31", {97, 112, 100, 53, 81, 68, 60}},
      {3, 3, "13", {97, 112, 100, 53, 81, 68, 60, 57}},
      {4, 3, "12", {97, 57, 68}},
      {5, 4, "21", {84}},
      {6, 1, "32", {100, 29}},
      {7, 2, "13", {97, 53, 60}},
  };
  return groups;
}

int specialityOf(int profile) {
  for (const auto& s : codes::profileSettings()) {
    if (s.profile == profile) {
      return s.speciality;
    }
  }
  return profile == 84 ? 35 : 76;
}

void writeLicenceKinds(const std::filesystem::path& folder) {
  XmlWriter xml(FileEncoding::Cp1251);
  xml.open("packet");
  for (const auto& group : licenceGroups()) {
    const std::string id = text(group.id);
    xml.open("node", {{"ID", id},
                      {"IS_GROUP", "1"},
                      {"NAME", "Работы (услуги) по условиям оказания " + text(group.conditions)},
                      {"DATE_BEG", "01.01.2012"},
                      {"USLMEDHELP_CODE", text(group.conditions)},
                      {"VIDMEDHELP_CODE", group.kind}});
    xml.close();
    int index = 1;
    for (const int profile : group.profiles) {
      xml.open("node", {{"ID", text(group.id * 100 + index)},
                        {"IERARH", id},
                        {"IS_GROUP", "0"},
                        {"NAME", "Работы (услуги) по профилю " + text(profile)},
                        {"DATE_BEG", "01.01.2012"}});
      xml.open("PROFMEDHELP_LIST");
      xml.empty("item", {{"PROFMEDHELP", text(profile)}});
      xml.close();
      xml.open("SPECIALMED_LIST");
      xml.empty("item", {{"SPECIALMED", text(specialityOf(profile))}});
      xml.close();
      xml.close();
      ++index;
    }
  }
  // A closed group: nothing below a top node with an end date is licensed.
  xml.open("node", {{"ID", "9"},
                    {"IS_GROUP", "1"},
                    {"NAME", "Работы (услуги), исключённые из перечня"},
                    {"DATE_BEG", "01.01.2012"},
                    {"DATE_END", "31.12.2016"},
                    {"USLMEDHELP_CODE", "1"},
                    {"VIDMEDHELP_CODE", "31"}});
  xml.close();
  xml.open("node", {{"ID", "901"},
                    {"IERARH", "9"},
                    {"IS_GROUP", "0"},
                    {"NAME", "Работы (услуги) по профилю 136"},
                    {"DATE_BEG", "01.01.2012"}});
  xml.open("PROFMEDHELP_LIST");
  xml.empty("item", {{"PROFMEDHELP", "136"}});
  xml.close();
  xml.close();
  xml.close();
  saveOrThrow(xml, folder / "V003-2_2019_01_01_00_00.xml");
}

// Every organisation holds a licence for every licensed kind of work at its first branch, and
// one item that becomes valid only in the future.
void writeLicences(const std::filesystem::path& folder, const ReferenceSetOptions& options) {
  XmlWriter xml(FileEncoding::Cp1251);
  xml.open("packet");
  writeHeader(xml, "K008", "1.0");
  int record = 1;
  for (const auto& o : allOrganisations(options)) {
    xml.open("zap");
    xml.leaf("N_ZAP", text(record++));
    xml.open("LIC");
    xml.leaf("CODE_MO", o.code);
    xml.leaf("DATEBEG", "01.01.2015");
    xml.open("MO_BRANCHES");
    xml.leaf("CODE", "0001");
    for (const auto& group : licenceGroups()) {
      for (std::size_t i = 1; i <= group.profiles.size(); ++i) {
        xml.open("item");
        xml.leaf("CODE", text(group.id * 100 + static_cast<int>(i)));
        xml.leaf("DATE_BEGIN", "01.01.2015");
        xml.close();
      }
    }
    xml.open("item");
    xml.leaf("CODE", "901");
    xml.leaf("DATE_BEGIN", "01.01.2199");
    xml.close();
    xml.close();
    xml.close();
    xml.close();
  }
  xml.close();
  saveOrThrow(xml, folder / "K008-1_2025_01_15.xml");
}

constexpr std::array kOncologyBooks{"N001", "N002", "N003", "N004", "N005", "N006", "N007",
                                    "N008", "N009", "N010", "N011", "N012", "N013", "N014",
                                    "N015", "N016", "N017", "N018", "N019", "N020", "N021"};

std::vector<BookFile> oncologyFiles() {
  std::vector<BookFile> out;
  for (const std::string_view book : kOncologyBooks) {
    out.push_back({book,
                   {},
                   Layout::Elements,
                   book == "N020" ? FileEncoding::Utf8 : FileEncoding::Cp1251,
                   "4.2",
                   [book](const ReferenceSetOptions& o) { return oncologyEntries(book, o); }});
  }
  return out;
}

std::string oncologyFileName(std::string_view book) {
  return std::string(book) + ".xml";
}

}  // namespace

std::vector<std::string_view> bookFileNames() {
  std::vector<std::string_view> out;
  for (const auto& b : bookFiles()) {
    out.push_back(b.file);
  }
  static const std::vector<std::string> oncology = [] {
    std::vector<std::string> names;
    for (const std::string_view book : kOncologyBooks) {
      names.push_back(oncologyFileName(book));
    }
    return names;
  }();
  for (const auto& name : oncology) {
    out.push_back(name);
  }
  out.push_back("F003-98754_2018_07_25_07_15.XML");
  return out;
}

std::vector<std::string_view> tableFileNames() {
  std::vector<std::string_view> out{"M001.xml", "V003-2_2019_01_01_00_00.xml",
                                    "K008-1_2025_01_15.xml"};
  for (const auto& t : tableFiles()) {
    out.push_back(t.file);
  }
  return out;
}

std::vector<std::string> writeReferenceSet(const std::filesystem::path& folder,
                                           const ReferenceSetOptions& options) {
  std::filesystem::create_directories(folder);
  for (const auto& book : bookFiles()) {
    writeBook(folder, book, options);
  }
  for (auto book : oncologyFiles()) {
    const std::string file = oncologyFileName(book.book);
    book.file = file;
    writeBook(folder, book, options);
  }
  for (const auto& table : tableFiles()) {
    writeBook(folder, table, options);
  }
  writeOrganisations(folder, options);
  writeDiagnosisTree(folder, options);
  writeLicenceKinds(folder);
  writeLicences(folder, options);

  std::vector<std::string> written;
  for (const auto name : bookFileNames()) {
    written.emplace_back(name);
  }
  for (const auto name : tableFileNames()) {
    written.emplace_back(name);
  }
  return written;
}

}  // namespace flk::gen
