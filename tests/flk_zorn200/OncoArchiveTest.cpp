/*
 * Runs whole checks over generated archives of kinds C and DP and compares the journal rows with
 * patterns. The fixture wires books, reading and logical control into a session over a temporary
 * folder; a test calls FormCreate, takes its options from optionsFor and gets the rows from check.
 * Clean archives must give no rows, after the test has made sure that they hold the data in
 * question. Archives with one planted fault must give exactly the listed rows, in order, with
 * matches allowing for values that vary.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestFolders.h"
#include "flk_zorn200/LogicalRoads.h"
#include "gen/ReferenceSet.h"
#include "gen/Registry.h"
#include "gen/SampleArchive.h"
#include "nsi/ReferenceData.h"
#include "nsi/WireReferenceData.h"
#include "reading/ReadingRoads.h"
#include "shell/CheckSession.h"
#include "shell/RecordingHost.h"

namespace flk::zorn200 {
namespace {

// Generated oncology and dispensary archives checked by a whole run with the generator's books.
class OncoArchiveTest : public testing::Test {
 protected:
  OncoArchiveTest() : session_(host_, folder_.path(), true) {
    gen::writeReferenceSet(folder_ / "nsi");
    nsi::wireReferenceData(session_, referenceData_);
    reading::installReadingRoads(session_, referenceData_);
    installLogicalRoads(session_, referenceData_);
  }
  // The session is closed before the members are destroyed, so the host, the reference data and
  // the folder still exist while FormClose runs.
  ~OncoArchiveTest() override { session_.FormClose(); }

  // Rows as "element comment [check identifier]".
  std::vector<std::string> check(const gen::RegistryOptions& options) {
    const gen::WrittenArchive written = gen::writeSampleArchive(folder_ / "in", options);
    session_.BeginCheck(written.archive.string());
    std::vector<std::string> rows;
    for (const base::JournalRow& row : session_.journal().rows()) {
      // A row is the element, one space and the message, with nothing appended, so a pattern
      // without a gap has to equal exactly that text.
      rows.push_back(row.colELNAME + " " + row.colCOMMENT);
    }
    return rows;
  }

  test::TempFolder folder_;
  shell::RecordingHost host_;
  shell::CheckSession session_;
  nsi::ReferenceData referenceData_;
};

// Clean and fault tests share these options, with the same size and seed. Each period used by a
// fault case is also among the clean cases, so the rows of a fault run come from the fault and not
// from the archive around it. Keep this so when adding a period.
gen::RegistryOptions optionsFor(const std::string& kind, int year, int month) {
  gen::RegistryOptions options;
  options.kind = kind;
  options.year = year;
  options.month = month;
  options.records = 40;
  options.seed = 7;
  return options;
}

struct Period {
  std::string kind;
  int year;
  int month;
};

class CleanOncoArchiveTest : public OncoArchiveTest, public testing::WithParamInterface<Period> {};

// The archive carries what the oncology rules look at, and none of it is reported.
TEST_P(CleanOncoArchiveTest, ChecksWithoutRows) {
  ASSERT_TRUE(session_.FormCreate());
  const gen::RegistryOptions options =
      optionsFor(GetParam().kind, GetParam().year, GetParam().month);
  // Built from the same options that check later writes to disk, so what is counted here stands
  // for the content of the archive.
  const gen::Registry registry = gen::buildRegistry(options);
  const auto count = [&registry](auto predicate) {
    return std::count_if(registry.records.begin(), registry.records.end(),
                         [&predicate](const gen::RecordData& r) { return predicate(r.care); });
  };
  // The counts guard against an empty success: without drugs or referrals the rules on them would
  // have nothing to report. The predicates dereference oncology for each record, so all records of
  // kind C must carry it.
  if (options.kind == "C") {
    EXPECT_GT(count([](const gen::CaseData& c) { return !c.oncology->drugs.empty(); }), 0);
    EXPECT_GT(count([](const gen::CaseData& c) { return c.oncology->referral.has_value(); }), 0);
  } else {
    EXPECT_GT(count([](const gen::CaseData& c) { return c.prescription.has_value(); }), 0);
  }
  EXPECT_EQ(check(options), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(TFlkZorn200, CleanOncoArchiveTest,
                         testing::Values(Period{"C", 2023, 6}, Period{"C", 2024, 5},
                                         Period{"C", 2025, 3}, Period{"C", 2025, 8},
                                         Period{"DP", 2025, 3}, Period{"DP", 2024, 10}),
                         [](const testing::TestParamInfo<Period>& tested) {
                           return tested.param.kind + std::to_string(tested.param.year) + "_" +
                                  std::to_string(tested.param.month);
                         });

// Whether the row is the pattern, where "..." stands for any text.
bool matches(const std::string& row, const std::string& pattern) {
  // The pattern is cut at each "...", searching on from the end of the last gap. In "C50....
  // Возраст пациента ..., USL_TIP=2" the first three of the four dots are the gap, which leaves
  // "C50", ". Возраст пациента " and ", USL_TIP=2". The text "C50.1. Возраст пациента 60,
  // USL_TIP=2" fits, with ".1" and "60" in the gaps.
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t gap = pattern.find("..."); gap != std::string::npos;
       gap = pattern.find("...", start)) {
    pieces.push_back(pattern.substr(start, gap - start));
    start = gap + 3;
  }
  // The rest after the last gap is always added, even when empty, so a pattern ending in "..."
  // accepts any ending.
  pieces.push_back(pattern.substr(start));
  if (pieces.size() == 1) {
    return row == pattern;
  }
  if (!row.starts_with(pieces.front()) || !row.ends_with(pieces.back())) {
    return false;
  }
  // Middle pieces must follow one another without overlap. Taking the leftmost find each time
  // leaves the most room for the pieces still to come.
  std::size_t position = pieces.front().size();
  for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
    const std::size_t found = row.find(pieces[i], position);
    if (found == std::string::npos) {
      return false;
    }
    position = found + pieces[i].size();
  }
  // The last piece must not reuse characters already matched: the row "aba" starts with "ab" and
  // ends with "ba", but for "ab...ba" it is too short, as 3 < 2 + 2.
  return row.size() >= position + pieces.back().size();
}

struct FaultCase {
  std::string fault;
  Period period;
  std::vector<std::string> rows;  // element and message; "..." for the values of the case
};

class OncoFaultTest : public OncoArchiveTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(OncoFaultTest, GivesExactlyItsRows) {
  ASSERT_TRUE(session_.FormCreate());
  const FaultCase& c = GetParam();
  gen::RegistryOptions options = optionsFor(c.period.kind, c.period.year, c.period.month);
  options.faults = {c.fault};
  const std::vector<std::string> rows = check(options);
  // Equal counts are a condition of the loop below, which reads c.rows at the index of each actual
  // row.
  ASSERT_EQ(rows.size(), c.rows.size()) << testing::PrintToString(rows);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(matches(rows[i], c.rows[i])) << rows[i] << "\n" << c.rows[i];
  }
}

const Period kC2025{"C", 2025, 3};

// The same fault can give different rows by period: onco-no-stage is reported at ONK_SL for March
// 2025 and at DS1 for August 2025. The patterns repeat the messages letter by letter, unusual
// spellings included, because everything outside a gap is compared exactly.
INSTANTIATE_TEST_SUITE_P(
    TFlkZorn200, OncoFaultTest,
    testing::Values(
        FaultCase{"onco-no-consilium",
                  kC2025,
                  {"SL В случае не заполнены сведения о проведении консилиума. Признак подозрения "
                   "онкозаболевания \"0\". Основной диагноз \"...\" (Z_SL->SL->NAPR, "
                   "Z_SL->SL->DS_ONK, Z_SL->SL->DS1)"}},
        FaultCase{"onco-referral-method",
                  kC2025,
                  {"NAPR Указан метод диагностического исследования, подлежащий заполнениню только "
                   "при виде направления 3. Вид направления 2"}},
        FaultCase{"onco-no-stage",
                  kC2025,
                  {"ONK_SL Для повода обращения \"0\" требуется указание стадии "
                   "заболевания(Z_SL->SL->ONK_SL->STAD, Z_SL->SL->ONK_SL->DS1_T)"}},
        FaultCase{"onco-no-stage",
                  {"C", 2025, 8},
                  {"DS1 Отсутсвует поле STAD, обязательное для диагноза \"...\""}},
        FaultCase{"onco-surgery-type",
                  kC2025,
                  {"ONK_USL Не указан тип хирургического лечения. Тип услуги "
                   "1(ONK_SL->ONK_USL->USL_TIP,ONK_SL->ONK_USL->HIR_TIP)"}},
        FaultCase{"onco-diagnostic-result",
                  kC2025,
                  {"B_DIAG Не найдено соответствие кода диагностики \"...\" результату "
                   "диагностики \"...\" в справочнике \"N008\""}},
        FaultCase{"onco-scheme-none",
                  kC2025,
                  {"CODE_SH Значение \"нет\" в лекарственной схеме недопустимо для диагноза "
                   "C50.... Возраст пациента ..., USL_TIP=2"}},
        FaultCase{"onco-no-regnum-dop",
                  kC2025,
                  {"CODE_SH Отсутсвует поле REGNUM_DOP, обязательное для CODE_SH=\"sh0001\""}},
        FaultCase{"onco-injection-amount",
                  kC2025,
                  {"INJ Количество введенного препарата не может превышать количество "
                   "израсходованного препарата"}},
        FaultCase{"onco-injection-reduction",
                  kC2025,
                  {"CODE_SH Отсутсвует обязательное для схемы \"sh0001\" поле RED_INJ"}},
        FaultCase{"onco-biomarker",
                  {"C", 2024, 5},
                  {"DS1 Для случаев оказания МП пациентам с диагнозом {C50} и применением ЛП "
                   "{Трастузумаб эмтанзин} при использовании маркёра {НЕR2}, в сведениях о "
                   "результате диагностики (DIAG_RSLT) должен быть указан код {1} - "
                   "{Гиперэкспрессия белка HER2}"}},
        FaultCase{"disp-naz-method",
                  {"DP", 2025, 3},
                  {"NAZ При виде назначения 1, поле \"Метод диагностического исследования\" не "
                   "заполняется"}}),
    [](const testing::TestParamInfo<FaultCase>& tested) {
      // The period is part of the name because onco-no-stage occurs twice; onco_no_stage_2025_3
      // and onco_no_stage_2025_8 stay distinct, as gtest requires.
      std::string name = tested.param.fault + "_" + std::to_string(tested.param.period.year) + "_" +
                         std::to_string(tested.param.period.month);
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

}  // namespace
}  // namespace flk::zorn200
