/*
 * Checks the report that compares the federal checks in force in a period with the identifiers the
 * program raises. The first two tests run buildCheckCoverage over the lists in FLK_FEDERAL_DATA
 * and the identifiers of the real rule tables. The third builds a small list in memory and
 * compares both written forms of the report character by character.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <sstream>
#include <string>

#include "logic/RaisedChecks.h"
#include "tools/CheckCoverage.h"
#include "zorn200/FlkZorn200.h"

namespace flk::tools {
namespace {

using IdSet = std::set<std::string, std::less<>>;

// Loaded once, on the first call, and shared by the tests that use the real lists.
const nsi::FederalCheckList& realLists() {
  static const nsi::FederalCheckList list = nsi::FederalCheckList::load(FLK_FEDERAL_DATA, nullptr);
  return list;
}

// Null means the check has no line, as is expected of a check not in force in the period. A line
// with covered false is in force but not raised.
const CoveredCheck* lineOf(const CheckCoverage& coverage, std::string_view id) {
  for (const CoveredCheck& line : coverage.checks) {
    if (line.check->id == id) {
      return &line;
    }
  }
  return nullptr;
}

// The report over the fund's real lists marks as covered exactly the checks the rule tables name.
TEST(CheckCoverage, CountsWhatTheRuleTablesRaise) {
  const IdSet raised = zorn200::TFlkZorn200::raisedChecks().ids();
  const CheckCoverage coverage = buildCheckCoverage(realLists(), 2025, 3, raised);
  int inForce = 0;
  int covered = 0;
  for (const nsi::FederalCheck& check : realLists().checks()) {
    const CoveredCheck* line = lineOf(coverage, check.id);
    // The period is the whole month, from its first day to its last.
    const bool expectedInForce =
        check.inForce(platform::encodeDate(2025, 3, 1), platform::encodeDate(2025, 3, 31));
    ASSERT_EQ(line != nullptr, expectedInForce) << check.id;
    if (line != nullptr) {
      EXPECT_EQ(line->covered, raised.contains(check.id)) << check.id;
      ++inForce;
      covered += line->covered ? 1 : 0;
    }
  }
  EXPECT_EQ(coverage.total.inForce, inForce);
  EXPECT_EQ(coverage.total.covered, covered);
  EXPECT_GT(covered, 0);
  // Groups and books each divide the same checks, so either set of subtotals has to add up to the
  // overall total.
  for (const auto* totals : {&coverage.groups, &coverage.books}) {
    int groupsInForce = 0;
    int groupsCovered = 0;
    for (const CoverageTotal& total : *totals) {
      groupsInForce += total.inForce;
      groupsCovered += total.covered;
    }
    EXPECT_EQ(groupsInForce, inForce);
    EXPECT_EQ(groupsCovered, covered);
  }
  // Unknown identifiers are raised by the program but missing from the lists; 006F.62.0010 has to
  // be among them.
  for (const std::string& id : coverage.unknown) {
    EXPECT_TRUE(raised.contains(id));
    EXPECT_EQ(realLists().find(id), nullptr) << id;
  }
  EXPECT_NE(std::find(coverage.unknown.begin(), coverage.unknown.end(), "006F.62.0010"),
            coverage.unknown.end());
}

// A rule added to a table with the identifier it raises shows in the report with no other change.
TEST(CheckCoverage, RuleAddedToATableIsCounted) {
  const IdSet raised = zorn200::TFlkZorn200::raisedChecks().ids();
  // The identifier must be new to the tables, or the count could not rise by one. It must also be
  // in force in March 2025, because both lookups below use the line they get without asking for
  // null.
  ASSERT_FALSE(raised.contains("001F.00.0010"));
  struct Row {
    const char* trigger;
    logic::CheckIds checks;
  };
  const std::array<Row, 1> added = {{{"/ZL_LIST/ZGLV/C_OKATO1", "001F.00.0010"}}};
  logic::RaisedChecks extended = zorn200::TFlkZorn200::raisedChecks();
  extended.addTable(added);

  const CheckCoverage before = buildCheckCoverage(realLists(), 2025, 3, raised);
  const CheckCoverage after = buildCheckCoverage(realLists(), 2025, 3, extended.ids());
  EXPECT_FALSE(lineOf(before, "001F.00.0010")->covered);
  EXPECT_TRUE(lineOf(after, "001F.00.0010")->covered);
  EXPECT_EQ(after.total.covered, before.total.covered + 1);
}

// Two checks of the lists, one of them ended; the program raises one in force, the ended one and
// one the lists do not hold.
TEST(CheckCoverage, TextAndTabSeparatedReports) {
  nsi::MemTable q016("tblQ016");
  for (const char* field : {"ID_TEST", "ID_EL", "DATEBEG", "DATEEND"}) {
    q016.addField(field, std::string_view(field).starts_with("DATE") ? nsi::FieldType::Date
                                                                     : nsi::FieldType::Text);
  }
  // The values follow the order in which the fields were added. The empty last one leaves DATEEND
  // open, so this check is still in force in 2025.
  q016.insertRow({std::string("003K.00.0440"),
                  std::string("ZL_LIST/ZAP/Z_SL/KD_Z"),
                  nsi::valueFromText(nsi::FieldType::Date, "01.11.2019"),
                  {}});
  q016.insertRow({std::string("003K.00.0450"),
                  std::string("ZL_LIST/ZAP/Z_SL/RSLT"),
                  nsi::valueFromText(nsi::FieldType::Date, "01.11.2019"),
                  {}});
  // Ended on 31.03.2020: the program raises it, yet it counts in no total of March 2025.
  q016.insertRow({std::string("001K.00.0670"), std::string("ZL_LIST/ZAP/Z_SL/SL/PR_D_N"),
                  nsi::valueFromText(nsi::FieldType::Date, "01.11.2019"),
                  nsi::valueFromText(nsi::FieldType::Date, "31.03.2020")});
  const nsi::FederalCheckList list = nsi::FederalCheckList::fromTables(nullptr, &q016);
  const CheckCoverage coverage =
      buildCheckCoverage(list, 2025, 3, {"001K.00.0670", "003K.00.0440", "006F.62.0010"});

  std::ostringstream tsv;
  writeCoverageTsv(coverage, tsv);
  // Of the two checks in force one is raised, so the group, the book and the grand total each read
  // 2 and 1. The ended and the unlisted identifier follow after the totals with 0 and 1.
  EXPECT_EQ(tsv.str(),
            "Вид\tИдентификатор\tСправочник\tГруппа\tДействует\tВыполняется\tЭлемент\n"
            "проверка\t003K.00.0440\tQ016\t003K\t1\t1\tZL_LIST/ZAP/Z_SL/KD_Z\n"
            "проверка\t003K.00.0450\tQ016\t003K\t1\t0\tZL_LIST/ZAP/Z_SL/RSLT\n"
            "группа\t\tQ016\t003K\t2\t1\t\n"
            "справочник\t\tQ016\t\t2\t1\t\n"
            "итого\t\t\t\t2\t1\t\n"
            "не действует\t001K.00.0670\tQ016\t001K\t0\t1\tZL_LIST/ZAP/Z_SL/SL/PR_D_N\n"
            "вне перечней\t006F.62.0010\t\t006F\t0\t1\t\n");

  std::ostringstream text;
  writeCoverageText(coverage, text);
  // One of two gives 50,0%, written with a decimal comma. The ended and the unlisted identifier
  // stand in sections of their own, each with its count in brackets.
  EXPECT_EQ(text.str(),
            "Федеральные проверки, действующие в периоде 2025-03, и проверки программы\n\n"
            "Группа   Справ.  Действует  Выполняется  Доля\n"
            "003K     Q016           2           1  50,0%\n"
            "Всего    Q016           2           1  50,0%\n"
            "Итого                   2           1  50,0%\n\n"
            "Проверки (+ выполняется, - не выполняется):\n"
            "+ 003K.00.0440  ZL_LIST/ZAP/Z_SL/KD_Z\n"
            "- 003K.00.0450  ZL_LIST/ZAP/Z_SL/RSLT\n\n"
            "Выполняются, но не действуют в периоде (1):\n001K.00.0670\n\n"
            "Выполняются, но отсутствуют в перечнях Q015 и Q016 (1):\n006F.62.0010\n");
}

}  // namespace
}  // namespace flk::tools
