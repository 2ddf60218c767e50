/*
 * Pins down the calendar functions: day numbers and back, the two accepted text forms, and the
 * Russian month texts. The cases share no state.
 */
#include <gtest/gtest.h>

#include "platform/DateTime.h"

namespace flk::platform {
namespace {

TEST(DateTime, DaysCountFrom18991230) {
  EXPECT_EQ(encodeDate(1899, 12, 30), 0);
  EXPECT_EQ(encodeDate(1900, 1, 1), 2);
  EXPECT_EQ(encodeDate(2018, 7, 1), 43282);
  // The 0.75 is a time of day on top of the day number, so decoding has to drop the fraction and
  // still give the leap day.
  const auto parts = decodeDate(encodeDate(2024, 2, 29) + 0.75);
  EXPECT_EQ(parts.year, 2024);
  EXPECT_EQ(parts.month, 2);
  EXPECT_EQ(parts.day, 29);
}

TEST(DateTime, ParsesBothFormsAndRejectsImpossibleDates) {
  EXPECT_EQ(parseIsoDate("2025-03-05"), encodeDate(2025, 3, 5));
  EXPECT_EQ(parseShortDate("05.03.2025"), encodeDate(2025, 3, 5));
  EXPECT_EQ(parseDate("05.03.2025"), parseDate("2025-03-05"));
  // 2025 is no leap year, and digits may not be shortened or followed by a trailing T.
  for (const char* bad :
       {"2025-02-29", "2025-13-01", "2025-3-5", "05/03/2025", "", "2025-03-05T"}) {
    EXPECT_FALSE(parseDate(bad)) << bad;
  }
}

TEST(DateTime, RussianTexts) {
  const DateTime day = encodeDate(2025, 3, 5);
  EXPECT_EQ(formatShortDate(day), "05.03.2025");
  EXPECT_EQ(formatIsoDate(day), "2025-03-05");
  EXPECT_EQ(monthYearText(day), "Март 2025");
  EXPECT_EQ(longDateText(day), "05 марта 2025");
  EXPECT_EQ(endOfMonth(encodeDate(2024, 2, 10)), encodeDate(2024, 2, 29));
  EXPECT_EQ(startOfMonth(encodeDate(2024, 2, 10)), encodeDate(2024, 2, 1));
}

}  // namespace
}  // namespace flk::platform
