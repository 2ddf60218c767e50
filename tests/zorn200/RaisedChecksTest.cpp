#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "logic/RaisedChecks.h"
#include "zorn200/FlkZorn200.h"

namespace flk::zorn200 {
namespace {

namespace fs = std::filesystem;
using IdSet = std::set<std::string, std::less<>>;

// The files whose tables route the rules; the routines themselves live in the other files.
const std::set<std::string> kTableFiles = {"RuleDispatch.cpp", "ElementRules.cpp", "BlockRules.cpp",
                                           "FlkZorn200.cpp"};

// Every federal check identifier written in the logical-control sources, those of the rule
// tables' rows apart or only those.
IdSet identifiersInSources(bool tables) {
  const std::regex identifier(R"(\d{3}[A-Z]\.\d{2}\.\d{4})");
  IdSet found;
  for (const char* folder : {"src/logic", "src/zorn200"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(FLK_SOURCE_DIR) / folder)) {
      if (kTableFiles.contains(entry.path().filename().string()) != tables) {
        continue;
      }
      std::ifstream file(entry.path());
      const std::string text{std::istreambuf_iterator<char>(file), {}};
      for (std::sregex_iterator it(text.begin(), text.end(), identifier), end; it != end; ++it) {
        found.insert(it->str());
      }
    }
  }
  return found;
}

// What the report of covered checks reads stays what the rule routines raise: an identifier a
// routine names without a table row naming it, or a row naming what no routine raises, fails.
TEST(RaisedChecks, TableRowsNameExactlyWhatTheRoutinesRaise) {
  const IdSet raised = TFlkZorn200::raisedChecks().ids();
  const IdSet inRoutines = identifiersInSources(false);
  EXPECT_EQ(raised, inRoutines);
  EXPECT_EQ(identifiersInSources(true), raised);
  EXPECT_TRUE(raised.contains("003K.00.0170")) << "a shared element rule";
  EXPECT_TRUE(raised.contains("003F.09.0060")) << "a regional element step";
  EXPECT_TRUE(raised.contains("003F.00.1220")) << "a block entry point";
  EXPECT_TRUE(raised.contains("002F.00.0014")) << "the header rule of every period";
}

TEST(RaisedChecks, RowsNameTheirIdentifiersSeparatedByBlanks) {
  struct Row {
    logic::CheckIds checks;
  };
  const std::array<Row, 4> rows = {
      {{""}, {"003K.00.0150"}, {" 003K.00.0160  003K.00.0150 "}, {"006F.00.0010 003K.00.0160"}}};
  logic::RaisedChecks checks;
  checks.addTable(rows);
  EXPECT_EQ(checks.ids(), (IdSet{"003K.00.0150", "003K.00.0160", "006F.00.0010"}));
}

}  // namespace
}  // namespace flk::zorn200
