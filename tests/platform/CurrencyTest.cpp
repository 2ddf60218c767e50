#include <gtest/gtest.h>

#include "platform/Currency.h"

namespace flk::platform {
namespace {

TEST(Currency, ParsesEitherSeparator) {
  EXPECT_EQ(parseCurrency("1234.5"), 12345000);
  EXPECT_EQ(parseCurrency("1234,50"), 12345000);
  EXPECT_EQ(parseCurrency("-0.0001"), -1);
  EXPECT_EQ(parseCurrency("7"), 70000);
  for (const char* bad : {"", "-", ".", "1.23456", "1 234", "12a", "1e5"}) {
    EXPECT_FALSE(parseCurrency(bad)) << bad;
  }
}

TEST(Currency, RussianTexts) {
  EXPECT_EQ(formatCurrency(12345000), "1234,5");
  EXPECT_EQ(formatCurrency(70000), "7");
  EXPECT_EQ(formatCurrency(-1), "-0,0001");
  EXPECT_EQ(formatCurrency2(12345000), "1234,50");
  EXPECT_EQ(formatCurrency2(0), "0,00");
}

}  // namespace
}  // namespace flk::platform
