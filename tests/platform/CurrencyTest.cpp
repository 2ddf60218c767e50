/*
 * Checks money held as a whole number of ten-thousandths, so 1234.5 is 12345000. Texts are read
 * into that form, added and rounded as integers, and written back with a decimal comma.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "platform/Currency.h"

namespace flk::platform {
namespace {

struct AmountCase {
  std::string text;
  std::optional<Currency> amount;
};

// Digits past the fourth decimal round half away from zero: 0.00005 gives 1, -0.00005 gives -1,
// and 1.00004999 stays 10000. Amounts from 100000000000000 up are refused in either sign, while a
// tiny 1e-400 is simply zero. currencyOr0 turns each refusal into 0.
TEST(Currency, ReadsAnyDecimalTextToTheFourthDecimal) {
  const std::string hundredTrillion = "100000000000000";
  const AmountCase cases[] = {
      {"1234.5", 12345000},
      {"1234,50", 12345000},
      {" 7 \t", 70000},
      {"-0.0001", -1},
      {"+2.25", 22500},
      {".5", 5000},
      {"5.", 50000},
      {"1.5e3", 15000000},
      {"25E-2", 2500},
      {"0.00005", 1},
      {"-0.00005", -1},
      {"1.00004999", 10000},
      {"0.00004", 0},
      {"1e-400", 0},
      {"99999999999999.99", 999999999999999900},
      {"", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"abc", std::nullopt},
      {"12a", std::nullopt},
      {"1 234", std::nullopt},
      {"1.2,3", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1e", std::nullopt},
      {"e5", std::nullopt},
      {"inf", std::nullopt},
      {hundredTrillion, std::nullopt},
      {"-" + hundredTrillion, std::nullopt},
      {"1e999999999999999999999", std::nullopt},
      {std::string(400, '9'), std::nullopt},
  };
  for (const AmountCase& c : cases) {
    EXPECT_EQ(readCurrency(c.text), c.amount) << c.text;
    EXPECT_EQ(currencyOr0(c.text), c.amount.value_or(0)) << c.text;
  }
}

// Sums that would pass the limits of the type stop at the limit instead of overflowing, which for
// signed integers is undefined behaviour.
TEST(Currency, SumsStopAtTheEndsOfTheType) {
  constexpr Currency kMost = std::numeric_limits<Currency>::max();
  constexpr Currency kLeast = std::numeric_limits<Currency>::min();
  EXPECT_EQ(addCurrency(*readCurrency("100.10"), *readCurrency("200.20")), 3003000);
  EXPECT_EQ(addCurrency(kMost - 1, 5), kMost);
  EXPECT_EQ(addCurrency(kLeast + 1, -5), kLeast);
  EXPECT_EQ(addCurrency(kMost, -1), kMost - 1);
}

TEST(Currency, RoundsToTheCentHalfToEven) {
  EXPECT_EQ(roundToCent(1234550), 1234600);  // 123.4550 -> 123.46
  EXPECT_EQ(roundToCent(1234450), 1234400);  // 123.4450 -> 123.44
  EXPECT_EQ(roundToCent(-1234550), -1234600);
  EXPECT_EQ(roundToCent(std::numeric_limits<Currency>::max()),
            std::numeric_limits<Currency>::max() / 100 * 100);
  // Amounts are the same when they round to the same cent: 3003049 goes down to 3003000, but
  // 3003051 goes up to 3003100.
  EXPECT_TRUE(sameMoney(3003049, 3003000));
  EXPECT_FALSE(sameMoney(3003051, 3003000));
}

// formatCurrency drops trailing zeros, while formatCurrency2 keeps two decimals.
TEST(Currency, RussianTexts) {
  EXPECT_EQ(formatCurrency(12345000), "1234,5");
  EXPECT_EQ(formatCurrency(70000), "7");
  EXPECT_EQ(formatCurrency(-1), "-0,0001");
  EXPECT_EQ(formatCurrency2(12345000), "1234,50");
  EXPECT_EQ(formatCurrency2(0), "0,00");
}

}  // namespace
}  // namespace flk::platform
