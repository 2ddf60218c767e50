/*
 * Checks generated registry archives with whole session runs and compares the journal rows with
 * the expected ones. The fixture wires books, reading and logical control into one session; a test
 * then calls FormCreate, fills the generator's options and passes them to check, which returns the
 * rows as text. Archives without a fault must give no rows. Planted faults are tested at several
 * strengths: a row containing a text, rows with given beginnings, or rows equal in full.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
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

// A check run with the generator's reference set, the format reading of the person and staff
// files and the logical control on its roads.
class GeneratedArchiveTest : public testing::Test {
 protected:
  // The session is built from host_ and the folder's path, so both must be declared before it. The
  // body runs once all members exist, which lets it wire referenceData_ although that is declared
  // last.
  GeneratedArchiveTest() : session_(host_, folder_.path(), true) {
    gen::writeReferenceSet(folder_ / "nsi");
    nsi::wireReferenceData(session_, referenceData_);
    reading::installReadingRoads(session_, referenceData_);
    installLogicalRoads(session_, referenceData_);
  }
  // Closing in the destructor's body happens while all members are still alive; afterwards they go
  // in reverse order, referenceData_ first and the temporary folder last.
  ~GeneratedArchiveTest() override { session_.FormClose(); }

  // Writes the archive under "in", hands its path to BeginCheck and reads the rows as soon as that
  // call returns, in journal order. Tests assert FormCreate before they come here.
  std::vector<std::string> check(const gen::RegistryOptions& options) {
    const gen::WrittenArchive written = gen::writeSampleArchive(folder_ / "in", options);
    session_.BeginCheck(written.archive.string());
    std::vector<std::string> rows;
    for (const base::JournalRow& row : session_.journal().rows()) {
      // Element and message are joined by one space, so an expected text starts with the element's
      // name, as in "KOL_USL Нулевые значения". Other columns of the row are not compared.
      rows.push_back(row.colELNAME + " " + row.colCOMMENT);
    }
    return rows;
  }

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

class CleanArchiveTest : public GeneratedArchiveTest,
                         public testing::WithParamInterface<ArchiveCase> {};

TEST_P(CleanArchiveTest, ChecksWithoutRows) {
  ASSERT_TRUE(session_.FormCreate());
  gen::RegistryOptions options;
  options.kind = GetParam().kind;
  options.senderType = GetParam().sender;
  if (GetParam().sender == 'S') {
    options.sender = "009001";
  }
  options.year = GetParam().year;
  options.month = GetParam().month;
  options.records = 40;
  options.seed = 7;
  // An expectation rather than an assertion, so the count below is still compared when rows turn
  // up. That count matters because a run that checked nothing would give no rows either.
  EXPECT_EQ(check(options), std::vector<std::string>{});
  // The main file went through the logical check: every record's case was counted.
  EXPECT_EQ(session_.state().numSluch, options.records);
}

// Without a name function gtest numbers these cases from 0: ChecksWithoutRows/0 is kind H from 'M'
// for March 2025. A case put in the middle shifts the numbers after it.
INSTANTIATE_TEST_SUITE_P(
    TFlkZorn200, CleanArchiveTest,
    testing::Values(ArchiveCase{"H", 'M', 2025, 3}, ArchiveCase{"H", 'M', 2024, 5},
                    ArchiveCase{"H", 'S', 2025, 3}, ArchiveCase{"C", 'M', 2025, 3},
                    ArchiveCase{"DP", 'M', 2025, 3}, ArchiveCase{"T", 'M', 2025, 3},
                    ArchiveCase{"T", 'M', 2025, 8}, ArchiveCase{"C", 'S', 2025, 8},
                    ArchiveCase{"DO", 'S', 2024, 11}, ArchiveCase{"DV", 'M', 2023, 6},
                    ArchiveCase{"H", 'M', 2022, 2}, ArchiveCase{"H", 'S', 2020, 12},
                    ArchiveCase{"H", 'M', 2019, 11}));

struct Period {
  int year;
  int month;
};

// Every kind from both senders over the periods of the current format, in small archives.
class CurrentFormatSweepTest
    : public GeneratedArchiveTest,
      public testing::WithParamInterface<std::tuple<std::string, char, Period>> {};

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

// Combine crosses 6 kinds, 2 senders and 10 periods into 120 runs, so one more period adds 12.
INSTANTIATE_TEST_SUITE_P(
    TFlkZorn200, CurrentFormatSweepTest,
    testing::Combine(testing::Values("H", "T", "C", "DP", "DO", "DV"), testing::Values('M', 'S'),
                     testing::Values(Period{2019, 11}, Period{2020, 4}, Period{2021, 7},
                                     Period{2022, 1}, Period{2023, 12}, Period{2024, 1},
                                     Period{2024, 12}, Period{2025, 1}, Period{2025, 7},
                                     Period{2025, 8})),
    [](const auto& param) {
      // Gives names such as HM2019_11 or DPS2025_8. gtest needs them unique, and kind, sender,
      // year and month together tell the runs apart.
      return std::get<0>(param.param) + std::string(1, std::get<1>(param.param)) +
             std::to_string(std::get<2>(param.param).year) + "_" +
             std::to_string(std::get<2>(param.param).month);
    });

// The text may stand anywhere in a journal row, so the element's name is not anchored: "SL
// Нарушение" is also contained in "Z_SL Нарушение".
struct FaultCase {
  std::string fault;
  std::string row;  // element and the beginning of the message
};

class PlantedFaultTest : public GeneratedArchiveTest,
                         public testing::WithParamInterface<FaultCase> {};

// One matching row is enough and others are allowed. The expired-diagnosis fault gives two rows,
// pinned down by ExactFaultTest, while here only the second is looked for.
TEST_P(PlantedFaultTest, IsReported) {
  ASSERT_TRUE(session_.FormCreate());
  gen::RegistryOptions options;
  // Year and month stay at the generator's defaults, and the wrong-version case relies on that,
  // since its expected text names Март 2025.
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
      // gtest does not accept hyphens in a parameter's name, so wrong-case-sum runs as
      // wrong_case_sum.
      std::string name = param.param.fault;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

// The faults of the patient rules give exactly their documented rows.
class PatientFaultTest : public GeneratedArchiveTest {
 protected:
  std::vector<std::string> rowsOf(const std::string& fault) {
    options_.faults = {fault};
    return check(options_);
  }
  // Builds the registry from options_ as they stand and returns a reference into registry_, valid
  // until the next call replaces it. Called before rowsOf, it shows the person without the fault;
  // the test relies on the archive written later having the same first person.
  const gen::Person& firstPerson() {
    registry_ = gen::buildRegistry(options_);
    return registry_.persons.front();
  }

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
  const gen::Person& person = firstPerson();
  // The planted patronymic belongs to the opposite sex: for sex 1 the row must quote Петровна,
  // otherwise Петрович.
  const std::string patronymic = person.sex == 1 ? "Петровна" : "Петрович";
  EXPECT_EQ(
      rowsOf("patronymic-sex"),
      std::vector<std::string>{"PERS Указанное отчество:" + patronymic +
                               " не соответствует полу пациента " + std::to_string(person.sex) +
                               ". ID_PAC = " + person.id + "(ID_PAC=" + person.id + ")"});
}

TEST_F(PatientFaultTest, NewbornWithASurname) {
  ASSERT_TRUE(session_.FormCreate());
  // Two rules answer one fault, and the PERS row must come before the NOVOR row. The id P1000003
  // is written out, so it depends on how the default options number the persons. The extra
  // parentheses keep the comma between the strings from splitting the macro's arguments.
  EXPECT_EQ(rowsOf("newborn-surname"),
            (std::vector<std::string>{
                "PERS Фамилия присутствует, но указан особый случай \"Отсутствует фамилия\" DOST "
                "= 2. ID_PAC = P1000003(ID_PAC=P1000003)",
                "NOVOR Фамилия должна отсутствовать при выполнении условия (NOVOR<>0 или "
                "DOST=2)"}));
}

struct ExactFaultCase {
  std::string fault;
  std::vector<std::string> rows;  // each row's element and the beginning of its message
};

class ExactFaultTest : public GeneratedArchiveTest,
                       public testing::WithParamInterface<ExactFaultCase> {};

TEST_P(ExactFaultTest, GivesExactlyItsRows) {
  ASSERT_TRUE(session_.FormCreate());
  gen::RegistryOptions options;
  options.records = 10;
  options.faults = {GetParam().fault};
  const std::vector<std::string> rows = check(options);
  // The counts must agree before the loop starts, because it indexes the expected rows by the
  // positions of the actual ones.
  ASSERT_EQ(rows.size(), GetParam().rows.size()) << testing::PrintToString(rows);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The match starts at the first character, element included, and leaves the tail open: "RSLT
    // Условия оказания МП " accepts whatever values follow.
    EXPECT_TRUE(rows[i].starts_with(GetParam().rows[i])) << rows[i];
  }
}

// Rows are listed in journal order. For repeated-diagnosis a DS1, a DS2 and again a DS1 row must
// come, and swapping two of them here fails the test.
INSTANTIATE_TEST_SUITE_P(
    TFlkZorn200, ExactFaultTest,
    testing::Values(
        ExactFaultCase{"expired-diagnosis",
                       {"DS1 Значение U04.9 не найдено в справочнике M001.",
                        "DS1 Указан недействующий код МКБ U04.9. Способ оплаты "}},
        ExactFaultCase{"repeated-diagnosis",
                       {"DS1 Основной диагноз не может совпадать с диагнозом сопутствующим",
                        "DS2 Значение поля не должно быть равным значению поля DS2 или DS3",
                        "DS1 Пересечение основного диагноза \""}},
        ExactFaultCase{"zero-service-count", {"KOL_USL Нулевые значения KOL_USL не допускаются"}},
        ExactFaultCase{"no-disease-character",
                       {"SL В случае не указан характер заболевания. Условия оказания 3. "
                        "Основной диагноз "}},
        ExactFaultCase{"wrong-result",
                       {"RSLT Условия оказания МП ", "RSLT При условиях оказания \""}},
        ExactFaultCase{"dispensary-without-dn",
                       {"P_CEL Сведения о диспансерном наблюдении обязательно должны указываться "
                        "если цель посещения (P_CEL) = 1.3",
                        "SL Сведения о диспансерном наблюдении обязательно должны указываться "
                        "при цели посещения"}}),
    [](const testing::TestParamInfo<ExactFaultCase>& param) {
      std::string name = param.param.fault;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

}  // namespace
}  // namespace flk::zorn200
