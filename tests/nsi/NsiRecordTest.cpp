/*
 * Builds a TNsiRecord through AddPeriod and asks IsDateInPeriods which days it covers. AddPeriod
 * takes the end before the start, so each call here reads backwards. Both bounds belong to the
 * period, and a date is a day number whose fraction is the time of day.
 */
#include <gtest/gtest.h>

#include "nsi/NsiRecord.h"
#include "platform/DateTime.h"

namespace flk::nsi {
namespace {

using platform::encodeDate;

TEST(AddPeriod, SameStartKeepsTheLaterEnd) {
  TNsiRecord entry;
  AddPeriod(entry, encodeDate(2016, 1, 1), encodeDate(2015, 1, 1));
  AddPeriod(entry, encodeDate(2019, 12, 31), encodeDate(2015, 1, 1));
  // Both calls share the start 2015-01-01, so they leave one entry, and 2019-12-31 replaces the
  // end 2016-12-31 or 2016-01-01 given earlier.
  ASSERT_EQ(entry.PeriodDates.size(), 1u);
  EXPECT_EQ(entry.PeriodDates.begin()->second.DateEnd, encodeDate(2019, 12, 31));
}

TEST(AddPeriod, MissingBoundsBecomeDefaults) {
  TNsiRecord entry;
  AddPeriod(entry, std::nullopt, std::nullopt);
  EXPECT_TRUE(IsDateInPeriods(entry, DefaultDateStart));
  EXPECT_TRUE(IsDateInPeriods(entry, DefaultDateEnd));
  EXPECT_FALSE(IsDateInPeriods(entry, DefaultDateStart - 1));
  EXPECT_FALSE(IsDateInPeriods(entry, DefaultDateEnd + 0.5));
}

TEST(IsDateInPeriods, TwoPeriodsLeaveTheGapInvalid) {
  TNsiRecord entry;
  AddPeriod(entry, encodeDate(2016, 12, 31), encodeDate(2015, 1, 1));
  AddPeriod(entry, std::nullopt, encodeDate(2018, 1, 1));
  EXPECT_TRUE(IsDateInPeriods(entry, encodeDate(2016, 6, 1)));
  EXPECT_FALSE(IsDateInPeriods(entry, encodeDate(2017, 6, 1)));
  EXPECT_TRUE(IsDateInPeriods(entry, encodeDate(2018, 1, 1)));
}

TEST(IsDateInPeriods, ComparesTheTimeOfDay) {
  TNsiRecord entry;
  AddPeriod(entry, encodeDate(2019, 12, 31), encodeDate(2015, 1, 1));
  EXPECT_FALSE(IsDateInPeriods(entry, encodeDate(2019, 12, 31) + 0.5));
}

}  // namespace
}  // namespace flk::nsi
