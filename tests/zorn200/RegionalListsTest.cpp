/*
 * Pins the regional lookups with sample members, values outside the lists and a total.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "zorn200/RegionalLists.h"

namespace flk::zorn200 {
namespace {

TEST(RegionalLists, UetOrganisations) {
  EXPECT_TRUE(isUetMo("090003"));
  EXPECT_TRUE(isUetMo("090190"));
  EXPECT_FALSE(isUetMo("090001"));
}

TEST(RegionalLists, MobileBrigadeServicesAreThreeRuns) {
  int count = 0;
  for (int number = 0; number < 100000; ++number) {
    // Three characters of prefix, five digits and the terminating zero make nine.
    char code[9];
    std::snprintf(code, sizeof code, "A01%05d", number);
    count += isMobileBrigadeService(code) ? 1 : 0;
  }
  // The total over all 100000 endings catches an added or lost code that the samples below would
  // miss.
  EXPECT_EQ(count, 386);
  EXPECT_TRUE(isMobileBrigadeService("A0106839"));
  EXPECT_TRUE(isMobileBrigadeService("A0115557"));
  EXPECT_FALSE(isMobileBrigadeService("A0106863"));
  EXPECT_FALSE(isMobileBrigadeService("B0106839"));
}

TEST(RegionalLists, BedProfileMap) {
  EXPECT_EQ(allowedCareProfiles(6), "136,184");
  EXPECT_EQ(allowedCareProfiles(45), "60");
  EXPECT_EQ(allowedCareProfiles(85), "122");
  EXPECT_EQ(allowedCareProfiles(7), "");
}

}  // namespace
}  // namespace flk::zorn200
