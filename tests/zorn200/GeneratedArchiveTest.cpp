/*
 * Runs whole generated archives through a check session and compares the journal with what the
 * generator planted. The fixture writes a reference set to a temporary folder and wires the
 * session to it; a test then calls FormCreate, describes an archive in RegistryOptions and passes
 * it to check, which writes the archive, runs it and returns the rows. Clean archives must give no
 * rows, while archives with a planted fault are held to a row they contain, to their exact rows or
 * to the position of each row. Further tests reuse one session for several runs and read a row
 * back from the protocol document.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "TestFolders.h"
#include "gen/ReferenceSet.h"
#include "gen/Registry.h"
#include "gen/SampleArchive.h"
#include "nsi/ReferenceData.h"
#include "nsi/WireReferenceData.h"
#include "protocol/ProtocolDocument.h"
#include "reading/ReadingRoads.h"
#include "shell/CheckSession.h"
#include "shell/RecordingHost.h"
#include "zorn200/LogicalRoads.h"

namespace flk::zorn200 {
namespace {

// A check run with the generator's reference set, the format reading of the person and staff
// files and the logical control on its roads.
class GeneratedArchiveTest : public testing::Test {
 protected:
  // The reference files are written before the session is wired, and both are done before a test
  // calls FormCreate. FormCreate is left to the tests because a constructor cannot use ASSERT_TRUE
  // to stop them when it fails.
  GeneratedArchiveTest() : session_(host_, folder_.path(), true) {
    gen::writeReferenceSet(folder_ / "nsi");
    nsi::wireReferenceData(session_, referenceData_);
    reading::installReadingRoads(session_, referenceData_);
    installLogicalRoads(session_, referenceData_);
  }
  // Runs while the members still exist, so the session is closed before its reference data, its
  // host and the folder go away.
  ~GeneratedArchiveTest() override { session_.FormClose(); }

  // Expects FormCreate to have succeeded. Repeated calls write into the same folder and use the
  // same session; the rows returned are those of the latest run only. A row without an element
  // name starts with the blank that joins the two parts.
  std::vector<std::string> check(const gen::RegistryOptions& options) {
    const gen::WrittenArchive written = gen::writeSampleArchive(folder_ / "in", options);
    session_.BeginCheck(written.archive.string());
    std::vector<std::string> rows;
    for (const base::JournalRow& row : session_.journal().rows()) {
      rows.push_back(row.colELNAME + " " + row.colCOMMENT);
    }
    return rows;
  }

  // The order of these members matters: session_ is built from host_ and folder_, so both must be
  // declared above it. Destruction goes the other way, which keeps the folder until the session is
  // gone.
  test::TempFolder folder_;
  shell::RecordingHost host_;
  shell::CheckSession session_;
  nsi::ReferenceData referenceData_;
};

struct ArchiveCase {
  std::string kind;
  char sender;
  int year;
  int month;
};

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique. Kind H from sender M in March 2025 becomes HM2025_3.
std::string archiveCaseName(const testing::TestParamInfo<ArchiveCase>& tested) {
  return tested.param.kind + std::string(1, tested.param.sender) +
         std::to_string(tested.param.year) + "_" + std::to_string(tested.param.month);
}

// The predicate sees only the care part of a record, so a condition on the person has to be
// counted elsewhere, as expectEveryKindOfPerson does.
template <typename Predicate>
long countCases(const gen::Registry& registry, Predicate predicate) {
  return std::count_if(
      registry.records.begin(), registry.records.end(),
      [&predicate](const gen::RecordData& record) { return predicate(record.care); });
}

// Persons of a medical-care archive hold every identity document the generator writes (passport,
// birth certificate, temporary identity card), temporary policy certificates, and newborns
// represented by their mothers.
void expectEveryKindOfPerson(const std::vector<gen::Person>& persons) {
  std::set<std::string> documents;
  for (const gen::Person& person : persons) {
    documents.insert(person.documentType);
  }
  // Equality of the sets fails on a missing type and also on an unexpected one, so a new document
  // type in the generator has to be added here. It further requires the archive to be large enough
  // for all three to turn up.
  EXPECT_EQ(documents, (std::set<std::string>{"13", "14", "3"}));
  const auto count = [&persons](auto predicate) {
    return std::count_if(persons.begin(), persons.end(), predicate);
  };
  EXPECT_GT(count([](const gen::Person& p) { return p.policyKind == "2"; }), 0);
  EXPECT_GT(count([](const gen::Person& p) { return p.withRepresentative; }), 0);
  EXPECT_GT(count([](const gen::Person& p) { return p.newbornSign.ends_with('2'); }), 0);
}

// What the archive of a kind carries for the rules of its family to look at: oncology archives
// drug therapies and referrals, dispensary archives prescriptions, medical-care archives every
// kind of person and, from 2022, services with their medical devices.
void expectFamilyContent(const gen::Registry& registry) {
  // The branches are tried in order, and the first looks at the format, so a registry in that
  // format is asked only for a service, whatever its kind. Kind T outside that format, and kind H
  // outside it before April 2020, match no branch and nothing is required of them.
  const std::string& kind = registry.options.kind;
  if (gen::isSluchFormat(registry)) {
    EXPECT_GT(countCases(registry, [](const gen::CaseData& c) { return !c.services.empty(); }), 0);
  } else if (kind == "C") {
    // The oncology part is read without a test for its presence, so each case of a C registry that
    // gets here must have one.
    EXPECT_GT(
        countCases(registry, [](const gen::CaseData& c) { return !c.oncology->drugs.empty(); }), 0);
    EXPECT_GT(countCases(registry,
                         [](const gen::CaseData& c) { return c.oncology->referral.has_value(); }),
              0);
  } else if (gen::isDispensary(registry)) {
    EXPECT_GT(
        countCases(registry, [](const gen::CaseData& c) { return c.prescription.has_value(); }), 0);
  } else if (kind == "H" && registry.period >= platform::encodeDate(2020, 4, 1)) {
    expectEveryKindOfPerson(registry.persons);
  }
  // Stands apart from the chain above so that an H registry of 2022 or later is held to both its
  // persons and its devices; as another else branch it would never be reached for such a registry.
  if (kind == "H" && registry.period >= platform::encodeDate(2022, 1, 1)) {
    EXPECT_GT(countCases(registry,
                         [](const gen::CaseData& c) {
                           return std::any_of(
                               c.services.begin(), c.services.end(),
                               [](const gen::ServiceLine& u) { return u.device.has_value(); });
                         }),
              0);
  }
}

class CleanArchiveTest : public GeneratedArchiveTest,
                         public testing::WithParamInterface<ArchiveCase> {};

// Before the check, the same options are built into a registry in memory to see that it holds
// something for the rules to judge. This relies on the generator giving the same data for the same
// options and seed. Without that step a rule could pass here merely because nothing in the archive
// concerned it.
TEST_P(CleanArchiveTest, ChecksWithoutRows) {
  ASSERT_TRUE(session_.FormCreate());
  gen::RegistryOptions options;
  options.kind = GetParam().kind;
  options.senderType = GetParam().sender;
  if (GetParam().sender == 'S') {
    // An archive from sender S needs a sender code of its own; for M the default of the options
    // stands.
    options.sender = "009001";
  }
  options.year = GetParam().year;
  options.month = GetParam().month;
  options.records = 40;
  options.seed = 7;
  expectFamilyContent(gen::buildRegistry(options));
  EXPECT_EQ(check(options), std::vector<std::string>{});
  // The main file went through the logical check: every record's case was counted.
  EXPECT_EQ(session_.state().numSluch, options.records);
}

// These periods lie on both sides of changes in the format, from December 2017 to August 2025.
// Adding a period also puts it under expectFamilyContent, so 40 records with seed 7 must contain
// what its kind is asked for there.
INSTANTIATE_TEST_SUITE_P(
    TFlkZorn200, CleanArchiveTest,
    testing::Values(ArchiveCase{"H", 'M', 2025, 3}, ArchiveCase{"H", 'M', 2024, 5},
                    ArchiveCase{"H", 'S', 2025, 3}, ArchiveCase{"C", 'M', 2025, 3},
                    ArchiveCase{"DP", 'M', 2025, 3}, ArchiveCase{"T", 'M', 2025, 3},
                    ArchiveCase{"T", 'M', 2025, 8}, ArchiveCase{"C", 'S', 2025, 8},
                    ArchiveCase{"DO", 'S', 2024, 11}, ArchiveCase{"DV", 'M', 2023, 6},
                    ArchiveCase{"H", 'M', 2022, 2}, ArchiveCase{"H", 'S', 2020, 12},
                    ArchiveCase{"H", 'M', 2019, 11}, ArchiveCase{"C", 'M', 2023, 6},
                    ArchiveCase{"C", 'M', 2024, 5}, ArchiveCase{"C", 'M', 2025, 8},
                    ArchiveCase{"DP", 'M', 2024, 10}, ArchiveCase{"T", 'M', 2018, 4},
                    ArchiveCase{"T", 'S', 2018, 3}, ArchiveCase{"T", 'M', 2017, 12},
                    ArchiveCase{"DP", 'M', 2018, 4}, ArchiveCase{"DV", 'S', 2018, 2}),
    archiveCaseName);

struct Period {
  int year;
  int month;
};

// Every kind from both senders over the periods of the current format, in small archives.
class CurrentFormatSweepTest
    : public GeneratedArchiveTest,
      public testing::WithParamInterface<std::tuple<std::string, char, Period>> {};

// Looks only for the absence of rows. It does not ask what the archive holds, since 12 records
// need not contain each kind of content that 40 do.
TEST_P(CurrentFormatSweepTest, ChecksWithoutRows) {
  ASSERT_TRUE(session_.FormCreate());
  gen::RegistryOptions options;
  options.kind = std::get<0>(GetParam());
  options.senderType = std::get<1>(GetParam());
  if (options.senderType == 'S') {
    options.sender = "009001";
  }
  options.year = std::get<2>(GetParam()).year;
  options.month = std::get<2>(GetParam()).month;
  options.records = 12;
  options.seed = 11;
  EXPECT_EQ(check(options), std::vector<std::string>{});
}

// The product is 6 kinds by 2 senders by 10 periods, 120 archives, so one more period adds 12
// runs.
INSTANTIATE_TEST_SUITE_P(
    TFlkZorn200, CurrentFormatSweepTest,
    testing::Combine(testing::Values("H", "T", "C", "DP", "DO", "DV"), testing::Values('M', 'S'),
                     testing::Values(Period{2019, 11}, Period{2020, 4}, Period{2021, 7},
                                     Period{2022, 1}, Period{2023, 12}, Period{2024, 1},
                                     Period{2024, 12}, Period{2025, 1}, Period{2025, 7},
                                     Period{2025, 8})),
    [](const auto& param) {
      return std::get<0>(param.param) + std::string(1, std::get<1>(param.param)) +
             std::to_string(std::get<2>(param.param).year) + "_" +
             std::to_string(std::get<2>(param.param).month);
    });

// The text is searched for anywhere in a row's element and message joined by a blank. Starting it
// with the element's name ties the message to the place it is reported at: a missing NHISTORY, for
// instance, is reported at its parent SL.
struct FaultCase {
  std::string fault;
  std::string row;  // element and the beginning of the message
};

class PlantedFaultTest : public GeneratedArchiveTest,
                         public testing::WithParamInterface<FaultCase> {};

// Rows beside the expected one are tolerated here. The expired diagnosis, for example, gives two
// rows, of which this test asks for one; ExactFaultTest holds the same fault to both.
TEST_P(PlantedFaultTest, IsReported) {
  ASSERT_TRUE(session_.FormCreate());
  gen::RegistryOptions options;
  options.records = 10;
  options.faults = {GetParam().fault};
  const std::vector<std::string> rows = check(options);
  const bool found = std::any_of(rows.begin(), rows.end(), [](const std::string& row) {
    return row.find(GetParam().row) != std::string::npos;
  });
  EXPECT_TRUE(found) << testing::PrintToString(rows);
}

INSTANTIATE_TEST_SUITE_P(
    TFlkZorn200, PlantedFaultTest,
    testing::Values(
        FaultCase{"wrong-sum", "SCHET Сумма "},
        FaultCase{"wrong-case-sum", "SUMV Значение поля должно быть равно сумме значений SUM_M"},
        FaultCase{"duplicate-nzap", "N_ZAP Дублирование номеров N_ZAP"},
        FaultCase{"duplicate-idcase", "IDCASE Дублирование номеров IDCASE"},
        FaultCase{"unknown-element", "EXTRA_INFO Нарушение регламентированной структуры"},
        FaultCase{"missing-element",
                  "SL Нарушение регламентированной структуры файла. "
                  "Отсутствует обязательное поле: NHISTORY"},
        FaultCase{"unknown-code", "PRVS Значение 999 не найдено в актуальном справочнике V021."},
        FaultCase{"unknown-diagnosis", "DS1 Значение Z99.9 не найдено в справочнике M001."},
        FaultCase{"expired-diagnosis", "DS1 Указан недействующий код МКБ U04.9. Способ оплаты"},
        FaultCase{"bad-date", "DATE_IN Нарушение формата данных D"},
        FaultCase{"wrong-version", "VERSION Для отчетного периода Март 2025"}),
    [](const testing::TestParamInfo<FaultCase>& param) {
      // Fault names contain hyphens, which GoogleTest does not allow in a test name, so wrong-sum
      // becomes wrong_sum.
      std::string name = param.param.fault;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

// The faults of the patient rules give exactly their documented rows.
class PatientFaultTest : public GeneratedArchiveTest {
 protected:
  // The fault stays in options_ after the call, so a later clean run has to empty the list first,
  // and a registry built afterwards would be built with the fault.
  std::vector<std::string> rowsOf(const std::string& fault) {
    options_.faults = {fault};
    return check(options_);
  }
  // Returns a reference into registry_, valid until the next call builds a new registry. It has to
  // be called before rowsOf, while options_ still names no fault, to give the person as the
  // generator first made them.
  const gen::Person& firstPerson() {
    registry_ = gen::buildRegistry(options_);
    return registry_.persons.front();
  }

  // A lambda called on the spot changes one field and leaves the other defaults alone. GoogleTest
  // builds a new fixture for each test, so no fault is carried from one test to another.
  gen::RegistryOptions options_ = [] {
    gen::RegistryOptions options;
    options.records = 10;
    return options;
  }();
  gen::Registry registry_;
};

TEST_F(PatientFaultTest, PolicySeriesOfASinglePolicy) {
  ASSERT_TRUE(session_.FormCreate());
  EXPECT_EQ(rowsOf("policy-series"),
            std::vector<std::string>{
                "PACIENT Серия полиса указывается только для полисов старого образца"});
}

TEST_F(PatientFaultTest, PatronymicOfTheOtherSex) {
  ASSERT_TRUE(session_.FormCreate());
  // Taken before the fault is planted, because the expected text needs the sex and the identifier
  // of the person whose patronymic will be changed. The same options must therefore give the same
  // first person with and without the fault.
  const gen::Person& person = firstPerson();
  // The ending has to contradict the sex: sex 1 is expected with the feminine form and any other
  // value with the masculine one.
  const std::string patronymic = person.sex == 1 ? "Петровна" : "Петрович";
  EXPECT_EQ(
      rowsOf("patronymic-sex"),
      std::vector<std::string>{"PERS Указанное отчество:" + patronymic +
                               " не соответствует полу пациента " + std::to_string(person.sex) +
                               ". ID_PAC = " + person.id + "(ID_PAC=" + person.id + ")"});
}

TEST_F(PatientFaultTest, NewbornWithASurname) {
  ASSERT_TRUE(session_.FormCreate());
  // One planted surname breaks a rule at PERS and another at NOVOR, and the order of the rows is
  // part of the expectation. The extra parentheses are needed because the preprocessor would split
  // the macro's arguments at the comma inside the braces.
  EXPECT_EQ(rowsOf("newborn-surname"),
            (std::vector<std::string>{
                "PERS Фамилия присутствует, но указан особый случай \"Отсутствует фамилия\" DOST "
                "= 2. ID_PAC = P1000003(ID_PAC=P1000003)",
                "NOVOR Фамилия должна отсутствовать при выполнении условия (NOVOR<>0 или "
                "DOST=2)"}));
}

// The persons read for one run never serve the next, also when a run ended before its main
// file's check (the same file names, other persons).
TEST_F(PatientFaultTest, PersonsAreReadForEachRun) {
  ASSERT_TRUE(session_.FormCreate());
  const std::string missing =
      "ID_PAC Идентификатор пациента P1000000 не найден в файле персональных данных. (см. "
      "PACIENT->ID_PAC, PERS->ID_PAC)";
  // The bad file name leaves a single row. The next run must then still miss P1000000, which it
  // would not do if it used persons kept from an earlier run.
  EXPECT_EQ(rowsOf("wrong-filename").size(), 1U);
  const std::vector<std::string> rows = rowsOf("missing-person");
  EXPECT_NE(std::find(rows.begin(), rows.end(), missing), rows.end());
  EXPECT_EQ(rowsOf("wrong-filename").size(), 1U);
  // The second round must repeat the first row for row, so neither the failed run nor the earlier
  // full run may leave something behind. The clean run at the end shows that the missing person is
  // not remembered either.
  EXPECT_EQ(rowsOf("missing-person"), rows);
  options_.faults = {};
  EXPECT_EQ(check(options_), std::vector<std::string>{});
}

// Whether the row is the pattern, where "..." stands for any text.
bool matches(const std::string& row, const std::string& pattern) {
  // The pattern is cut at each "..." from the left. In "C50.... Возраст" the cut falls right after
  // C50 and the fourth dot opens the next piece, so the gap can take in ".9" of a row that reads
  // "C50.9. Возраст". A pattern that ends in "..." leaves an empty last piece, which fits any
  // ending.
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t gap = pattern.find("..."); gap != std::string::npos;
       gap = pattern.find("...", start)) {
    pieces.push_back(pattern.substr(start, gap - start));
    start = gap + 3;
  }
  pieces.push_back(pattern.substr(start));
  // Without a gap nothing may vary, so the whole row has to be equal.
  if (pieces.size() == 1) {
    return row == pattern;
  }
  if (!row.starts_with(pieces.front()) || !row.ends_with(pieces.back())) {
    return false;
  }
  std::size_t position = pieces.front().size();
  // Only the pieces between the first and the last are searched for. Taking the earliest place for
  // each is enough, since that leaves the most room for the pieces after it.
  for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
    const std::size_t found = row.find(pieces[i], position);
    if (found == std::string::npos) {
      return false;
    }
    position = found + pieces[i].size();
  }
  // Keeps the last piece from overlapping text already used. For the row "ab" and the pattern
  // "ab...b" both ends fit, but position is 2 and 2 + 1 exceeds the row's length of 2, so it is no
  // match.
  return row.size() >= position + pieces.back().size();
}

// The archive a fault is planted in: its kind and period, size and seed.
struct Archive {
  std::string kind = "H";
  int year = 2025;
  int month = 3;
  int records = 10;
  std::uint64_t seed = 1;
};

// The rows are listed in the order the journal gives them, because they are compared place by
// place.
struct ExactFaultCase {
  std::string fault;
  Archive archive;
  std::vector<std::string> rows;  // each row's element and message; "..." for any text
};

class ExactFaultTest : public GeneratedArchiveTest,
                       public testing::WithParamInterface<ExactFaultCase> {};

TEST_P(ExactFaultTest, GivesExactlyItsRows) {
  ASSERT_TRUE(session_.FormCreate());
  const Archive& archive = GetParam().archive;
  gen::RegistryOptions options;
  options.kind = archive.kind;
  options.year = archive.year;
  options.month = archive.month;
  options.records = archive.records;
  options.seed = archive.seed;
  options.faults = {GetParam().fault};
  const std::vector<std::string> rows = check(options);
  // Has to be an ASSERT: the loop below indexes both lists with the same counter, so it must not
  // run when their lengths differ.
  ASSERT_EQ(rows.size(), GetParam().rows.size()) << testing::PrintToString(rows);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(matches(rows[i], GetParam().rows[i])) << rows[i] << "\n" << GetParam().rows[i];
  }
}

const Archive kH2025{};
// Has the size and seed of the clean C archive of the same month, which is shown above to contain
// drugs and referrals, so the oncology faults have something to be planted in.
const Archive kC2025{"C", 2025, 3, 40, 7};

// A fault may give different rows in different periods, which is why the archive is part of the
// case. The missing stage is reported at ONK_SL in March 2025 and at DS1 in August 2025, and a
// zero service count is worded differently in 2018. Archives that name only kind, year and month
// keep the defaults of 10 records and seed 1.
INSTANTIATE_TEST_SUITE_P(
    TFlkZorn200, ExactFaultTest,
    testing::Values(
        ExactFaultCase{"expired-diagnosis",
                       kH2025,
                       {"DS1 Значение U04.9 не найдено в справочнике M001.",
                        "DS1 Указан недействующий код МКБ U04.9. Способ оплаты ..."}},
        ExactFaultCase{"repeated-diagnosis",
                       kH2025,
                       {"DS1 Основной диагноз не может совпадать с диагнозом сопутствующим...",
                        "DS2 Значение поля не должно быть равным значению поля DS2 или DS3",
                        "DS1 Пересечение основного диагноза \"..."}},
        ExactFaultCase{
            "zero-service-count", kH2025, {"KOL_USL Нулевые значения KOL_USL не допускаются"}},
        ExactFaultCase{"no-disease-character",
                       kH2025,
                       {"SL В случае не указан характер заболевания. Условия оказания 3. "
                        "Основной диагноз ..."}},
        ExactFaultCase{"wrong-result",
                       kH2025,
                       {"RSLT Условия оказания МП ...", "RSLT При условиях оказания \"..."}},
        ExactFaultCase{"dispensary-without-dn",
                       kH2025,
                       {"P_CEL Сведения о диспансерном наблюдении обязательно должны указываться "
                        "если цель посещения (P_CEL) = 1.3",
                        "SL Сведения о диспансерном наблюдении обязательно должны указываться "
                        "при цели посещения..."}},
        ExactFaultCase{"no-licence",
                       kH2025,
                       {"SL Отсутствует лицензия на оказание помощи по профилю 136 для условий "
                        "оказания 3 ..."}},
        ExactFaultCase{
            "duplicate-nzap",
            kH2025,
            {"N_ZAP Дублирование номеров N_ZAP", "SD_Z Фактическое количество записей: ..."}},
        ExactFaultCase{"duplicate-idcase", kH2025, {"IDCASE Дублирование номеров IDCASE"}},
        ExactFaultCase{"long-stay",
                       kH2025,
                       {"KD_Z Значение KD_Z не должно превышать длительность лечения в "
                        "календарных днях (определяется на основании дат DATE_Z_1 и DATE_Z_2)."}},
        ExactFaultCase{"long-stay",
                       {"T", 2024, 5, 40, 7},
                       {"KD_Z Значение KD_Z не должно превышать длительность лечения в "
                        "календарных днях (определяется на основании дат DATE_Z_1 и DATE_Z_2)."}},
        ExactFaultCase{"bad-coupon-number",
                       {"T", 2024, 5, 40, 7},
                       {"TAL_NUM Формат номера талона ВМП не соответствует маске "
                        "99.9999.99999.999"}},
        ExactFaultCase{"legacy-no-board-decision",
                       {"T", 2018, 4},
                       {"IDSP Для способа оплаты 33 решение ВК указывается в обязательном "
                        "порядке (SLUCH->IDSP, SLUCH->VK)"}},
        ExactFaultCase{"legacy-kind-of-care",
                       {"T", 2018, 4},
                       {"VIDPOM Вид МП 13 не соответствует условиям оказания МП 1 "
                        "(SLUCH->VIDPOM, SLUCH->USL_OK)"}},
        ExactFaultCase{"zero-service-count",
                       {"T", 2018, 4},
                       {"KOL_USL Нулевое количество услуг недопустимо (USL->KOL_USL)"}},
        ExactFaultCase{
            "onco-no-consilium",
            kC2025,
            {"SL В случае не заполнены сведения о проведении консилиума. Признак подозрения "
             "онкозаболевания \"0\". Основной диагноз \"...\" (Z_SL->SL->NAPR, "
             "Z_SL->SL->DS_ONK, Z_SL->SL->DS1)"}},
        ExactFaultCase{
            "onco-referral-method",
            kC2025,
            {"NAPR Указан метод диагностического исследования, подлежащий заполнениню только "
             "при виде направления 3. Вид направления 2"}},
        ExactFaultCase{"onco-no-stage",
                       kC2025,
                       {"ONK_SL Для повода обращения \"0\" требуется указание стадии "
                        "заболевания(Z_SL->SL->ONK_SL->STAD, Z_SL->SL->ONK_SL->DS1_T)"}},
        ExactFaultCase{"onco-no-stage",
                       {"C", 2025, 8, 40, 7},
                       {"DS1 Отсутсвует поле STAD, обязательное для диагноза \"...\""}},
        ExactFaultCase{"onco-surgery-type",
                       kC2025,
                       {"ONK_USL Не указан тип хирургического лечения. Тип услуги "
                        "1(ONK_SL->ONK_USL->USL_TIP,ONK_SL->ONK_USL->HIR_TIP)"}},
        ExactFaultCase{"onco-diagnostic-result",
                       kC2025,
                       {"B_DIAG Не найдено соответствие кода диагностики \"...\" результату "
                        "диагностики \"...\" в справочнике \"N008\""}},
        ExactFaultCase{"onco-scheme-none",
                       kC2025,
                       {"CODE_SH Значение \"нет\" в лекарственной схеме недопустимо для диагноза "
                        "C50.... Возраст пациента ..., USL_TIP=2"}},
        ExactFaultCase{"onco-no-regnum-dop",
                       kC2025,
                       {"CODE_SH Отсутсвует поле REGNUM_DOP, обязательное для CODE_SH=\"sh0001\""}},
        ExactFaultCase{"onco-injection-amount",
                       kC2025,
                       {"INJ Количество введенного препарата не может превышать количество "
                        "израсходованного препарата"}},
        ExactFaultCase{"onco-injection-reduction",
                       kC2025,
                       {"CODE_SH Отсутсвует обязательное для схемы \"sh0001\" поле RED_INJ"}},
        ExactFaultCase{"onco-biomarker",
                       {"C", 2024, 5, 40, 7},
                       {"DS1 Для случаев оказания МП пациентам с диагнозом {C50} и применением ЛП "
                        "{Трастузумаб эмтанзин} при использовании маркёра {НЕR2}, в сведениях о "
                        "результате диагностики (DIAG_RSLT) должен быть указан код {1} - "
                        "{Гиперэкспрессия белка HER2}"}},
        ExactFaultCase{
            "disp-naz-method",
            {"DP", 2025, 3, 40, 7},
            {"NAZ При виде назначения 1, поле \"Метод диагностического исследования\" не "
             "заполняется"}}),
    [](const testing::TestParamInfo<ExactFaultCase>& tested) {
      const Archive& archive = tested.param.archive;
      // The fault alone would not be unique, as some are planted in more than one archive; with
      // kind and period added, onco-no-stage gives onco_no_stage_C2025_3 and
      // onco_no_stage_C2025_8.
      std::string name = tested.param.fault + "_" + archive.kind + std::to_string(archive.year) +
                         "_" + std::to_string(archive.month);
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

// Where a row points: its element, record, case and service columns, and its message's beginning.
struct PositionCase {
  std::string fault;
  std::vector<std::string> rows;  // element|record|case|service|message beginning
};

class RowPositionTest : public GeneratedArchiveTest,
                        public testing::WithParamInterface<PositionCase> {};

// Rows of the header, the account and its totals, of the file name and of the archive belong to
// no record: their record, case and service columns are empty, also after the staff and person
// files' records were read, so that a protocol read back by record marks no record for them.
// Rows inside a record keep their numbers.
TEST_P(RowPositionTest, AccountRowsPointAtNoRecord) {
  // The strings returned by check are ignored, since they lack the position columns; the rows are
  // read from the journal again.
  ASSERT_TRUE(session_.FormCreate());
  gen::RegistryOptions options;
  options.records = 10;
  options.faults = {GetParam().fault};
  check(options);
  std::vector<std::string> rows;
  for (const base::JournalRow& row : session_.journal().rows()) {
    // Keeps the message up to its first blank. When there is none, find returns the largest
    // size_t, and the limit of 40 bytes applies instead; substr stops at the end of a shorter
    // text.
    const std::size_t words = std::min<std::size_t>(row.colCOMMENT.find(' '), 40);
    rows.push_back(row.colELNAME + "|" + row.colVALUE + "|" + row.colIDCASE + "|" + row.colNUMUSL +
                   "|" + row.colCOMMENT.substr(0, words));
  }
  EXPECT_EQ(rows, GetParam().rows);
}

// An empty column differs from a zero: the duplicate N_ZAP row names record 1 and case 0, while
// the SD_Z row from the same fault names neither. The row for the wrong file name has no element
// either, so its text starts with all four separators.
INSTANTIATE_TEST_SUITE_P(
    TFlkZorn200, RowPositionTest,
    testing::Values(PositionCase{"wrong-version", {"VERSION||||Для"}},
                    PositionCase{"wrong-sum", {"SCHET||||Сумма"}},
                    PositionCase{"wrong-filename", {"||||Недопустимое"}},
                    PositionCase{"duplicate-nzap",
                                 {"N_ZAP|1|0||Дублирование", "SD_Z||||Фактическое"}},
                    PositionCase{"duplicate-idcase", {"IDCASE|2|1||Дублирование"}}),
    [](const testing::TestParamInfo<PositionCase>& tested) {
      std::string name = tested.param.fault;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

// The protocol a sender's system reads back by record: the version row of the header names no
// record, no case and no service.
TEST_F(GeneratedArchiveTest, ProtocolRowOfTheHeaderNamesNoRecord) {
  ASSERT_TRUE(session_.FormCreate());
  gen::RegistryOptions options;
  options.records = 10;
  options.faults = {"wrong-version"};
  check(options);
  const auto protocol = protocol::buildProtocolDocument(session_.journal(), "HM090001T09_250301");
  const std::vector<xml::Node> violations = xml::containers(xml::rootElement(*protocol));
  // Must stop the test on failure, because the next line takes the third element without a check.
  ASSERT_EQ(violations.size(), 3U);  // FNAME, FNAME_I and the one row
  const xml::Node row = violations[2];
  EXPECT_EQ(xml::readString(row, "IM_POL"), "VERSION");
  // The elements have to be present and empty. The default "absent" would come back for a missing
  // element, so it cannot be mistaken for an empty one.
  for (const char* position : {"N_ZAP", "IDCASE", "NUMUSL"}) {
    EXPECT_TRUE(xml::nodeByName(row, position)) << position;
    EXPECT_EQ(xml::readString(row, position, "absent"), "") << position;
  }
}

}  // namespace
}  // namespace flk::zorn200
