#include "EditedCase.h"

namespace flk::zorn200::test::edited {
// The fault gives exactly its rows, in order; the neighbour gives none of them.
TEST_P(EditedRegistryTest, FaultGivesItsRows) {
  checkCase(GetParam().fault);
  EXPECT_EQ(rowsOfCase(GetParam()), GetParam().rows) << testing::PrintToString(texts());
}

TEST_P(EditedRegistryTest, ValidNeighbourGivesNone) {
  checkCase(GetParam().neighbour);
  EXPECT_EQ(rowsOfCase(GetParam()), std::vector<Expected>{}) << testing::PrintToString(texts());
}

}  // namespace flk::zorn200::test::edited
