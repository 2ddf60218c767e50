#include "RuleCase.h"

namespace flk::zorn200::test {

// The fault gives exactly its rows, in order (among the rows of other rules it breaks, when the
// case says so).
TEST_P(RuleCaseTest, FaultGivesItsRows) {
  checkCase(GetParam().fault);
  EXPECT_EQ(GetParam().amongOthers ? rowsOfCase() : allRows(), GetParam().rows)
      << testing::PrintToString(texts());
}

// The neighbour gives none of the fault's rows.
TEST_P(RuleCaseTest, ValidNeighbourGivesNone) {
  checkCase(GetParam().neighbour);
  EXPECT_EQ(rowsOfCase(), std::vector<Expected>{}) << testing::PrintToString(texts());
}

}  // namespace flk::zorn200::test
