/*
 * Tables of texts with their expected verdicts are run through the checks of the INN, SNILS and
 * ENP numbers, one parameterised suite for each, followed by plain tests of two helpers. The
 * examples sit on the edges of the control digit rules, where a small change in the arithmetic
 * would show first.
 */
#include <gtest/gtest.h>

#include <string>

#include "logic/CheckDocFunctions.h"

namespace flk::logic {
namespace {

struct Case {
  std::string text;
  bool valid;
};

class InnTest : public testing::TestWithParam<Case> {};
TEST_P(InnTest, Validates) {
  EXPECT_EQ(CheckInn(GetParam().text), GetParam().valid);
}
// In 500123456750 the weighted sum for the 11th digit is 214, and 214 mod 11 = 5. The sum for the
// 12th is 219, which leaves 10 and is written as 0. The case ending in 51 therefore has a right
// 11th digit and a wrong 12th.
INSTANTIATE_TEST_SUITE_P(CheckInn, InnTest,
                         testing::Values(Case{"500123456750", true}, Case{"770708389324", true},
                                         // a wrong 11th digit fails whatever the 12th is
                                         Case{"500123456700", false}, Case{"500123456760", false},
                                         Case{"500123456751", false},
                                         // ten digits: an organisation's number is refused
                                         Case{"7707083893", false}, Case{"50012345675a", false},
                                         Case{"", false}));

class SnilsTest : public testing::TestWithParam<Case> {};
TEST_P(SnilsTest, Validates) {
  EXPECT_EQ(CheckSnils(GetParam().text), GetParam().valid);
}
// The nine digits are weighted from 9 down to 1: 112-233-445 gives 9+8+14+12+15+12+12+8+5 = 95.
// The first tested number, 001-001-998, gives 7+4+27+18+8 = 64.
INSTANTIATE_TEST_SUITE_P(
    CheckSnils, SnilsTest,
    testing::Values(Case{"112-233-445 95", true}, Case{"112-233-445 96", false},
                    // nine zeros are never valid
                    Case{"000-000-000 00", false},
                    // up to 001-001-997 no control number is tested
                    Case{"001-001-997 00", true}, Case{"001-001-997 73", true},
                    Case{"001-001-998 64", true}, Case{"001-001-998 00", false},
                    // weighted sums 100 and 101 give 0, 102 gives 1
                    Case{"001-019-989 00", true}, Case{"001-019-998 00", true},
                    Case{"001-019-999 01", true}, Case{"001-019-999 02", false},
                    // the written form matters
                    Case{"11223344595", false}, Case{"112-233-445-95", false},
                    Case{"112-233-445 9x", false}));

class EnpTest : public testing::TestWithParam<Case> {};
TEST_P(EnpTest, Validates) {
  EXPECT_EQ(CheckEnp(GetParam().text), GetParam().valid);
}
// The control digit follows the Luhn sum: in 7700000000000008 the first 7 doubles to 14, giving
// 1+4 = 5, and 5+7+8 = 20 is a multiple of ten. Sixteen zeros would fit the sum as well and still
// have to be refused.
INSTANTIATE_TEST_SUITE_P(
    CheckEnp, EnpTest,
    testing::Values(Case{"1234567890123452", true}, Case{"7700000000000008", true},
                    Case{"1234567890123453", false}, Case{"0000000000000000", false},
                    Case{"123456789012345", false}, Case{"12345678901234520", false},
                    Case{"123456789012345A", false}));

TEST(EnpControlOk, TestsTheControlDigitAlone) {
  EXPECT_TRUE(EnpControlOk("7700000000000008"));
  EXPECT_FALSE(EnpControlOk("7700000000000009"));
  EXPECT_FALSE(EnpControlOk("0000000000000000"));
}

TEST(IsDigitsOnly, AcceptsDigitsAndTheEmptyText) {
  // Empty text passes, so a caller that needs at least one digit has to test the length itself.
  EXPECT_TRUE(IsDigitsOnly(""));
  EXPECT_TRUE(IsDigitsOnly("0123456789"));
  EXPECT_FALSE(IsDigitsOnly("12 3"));
  EXPECT_FALSE(IsDigitsOnly("-1"));
}

}  // namespace
}  // namespace flk::logic
