/*
 * Covers the checker's own state and the small helpers its rules rely on. The state tests write
 * through the setters of a RecordingFlk and read back the version, the switched-off checks and the
 * values that InitVars() restores. The helper tests call free functions for patronymics, ages,
 * numbers and regular expressions, mostly with input at the edge of what they accept. TPatInfo is
 * tested for what a clear keeps and what its list takes in.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "RecordingFlk.h"
#include "logic/Dates.h"
#include "logic/FlkHelpers.h"

namespace flk::logic {
namespace {

using test::RecordingFlk;

// Another VersionCase exists in the account rule tests under the same namespace; the unnamed
// namespaces keep the two types apart.
struct VersionCase {
  std::string text;
  int version;
};

class SetVersionTest : public testing::TestWithParam<VersionCase> {};
TEST_P(SetVersionTest, MapsTheHeaderVersion) {
  RecordingFlk flk;
  // A starting value other than 310 shows that unknown texts really set 310 instead of leaving the
  // old version in place.
  flk.SetVersionNumber(500);
  flk.SetVersion(GetParam().text);
  EXPECT_EQ(flk.Version(), GetParam().version);
}
INSTANTIATE_TEST_SUITE_P(
    TFlk, SetVersionTest,
    testing::Values(VersionCase{"1.0", 100}, VersionCase{"2.1", 210}, VersionCase{"3.0", 300},
                    VersionCase{"3.1", 310}, VersionCase{"3.1.1", 311}, VersionCase{"3.1.2", 312},
                    VersionCase{"3.1.3", 313}, VersionCase{"3.2", 320}, VersionCase{"3.2.0", 320},
                    VersionCase{"3.2.1", 321}, VersionCase{"3.2.2", 322}, VersionCase{"4.0", 400},
                    VersionCase{"5.0", 500}, VersionCase{"5.1", 510},
                    // unknown, empty or padded texts give 310
                    VersionCase{"", 310}, VersionCase{"6.0", 310}, VersionCase{"3.1 ", 310}));

// A bit mask and the exact set of checks it must switch off.
struct FlagCase {
  std::int64_t flags;
  std::vector<TDisabledCheck> disabled;
};

class FlkFlagsTest : public testing::TestWithParam<FlagCase> {};
TEST_P(FlkFlagsTest, SwitchChecksOff) {
  RecordingFlk flk;
  flk.SetFlkFlags(GetParam().flags);
  EXPECT_EQ(flk.FlkFlags(), GetParam().flags);
  // Comparing the count as well catches a bit that switches off more than the listed checks.
  EXPECT_EQ(flk.DisabledChecks().count(), GetParam().disabled.size());
  for (const TDisabledCheck check : GetParam().disabled) {
    EXPECT_TRUE(flk.isDisabled(check));
  }
}
// The one is widened to 64 bits before shifting, since bits 54 and 55 would not fit an int.
INSTANTIATE_TEST_SUITE_P(
    TFlk, FlkFlagsTest,
    testing::Values(FlagCase{0, {}}, FlagCase{1, {TDisabledCheck::dcDs1Profil}},
                    FlagCase{4, {TDisabledCheck::dsSexProfil}},
                    // bit 3 stands for nothing
                    FlagCase{8, {}}, FlagCase{16, {TDisabledCheck::dsTarifKsg}},
                    FlagCase{std::int64_t{1} << 11, {TDisabledCheck::dsPper}},
                    FlagCase{std::int64_t{1} << 54, {TDisabledCheck::dsPlanDisp}},
                    // bits above 54 stand for nothing
                    FlagCase{std::int64_t{1} << 55, {}},
                    FlagCase{-1, [] {
                               std::vector<TDisabledCheck> all;
                               // With every bit set, bits 0 to 54 without the unused bit 3 leave
                               // 54 checks, listed here as the enum values 0 to 53. A new check
                               // needs a higher bound.
                               for (int i = 0; i < 54; ++i) {
                                 all.push_back(static_cast<TDisabledCheck>(i));
                               }
                               return all;
                             }()}));

TEST(TFlk, InitVarsResetsTheStateWithoutTheVersionFromThePeriod) {
  RecordingFlk flk;
  flk.SetFlkFlags(16);
  flk.SetVersionNumber(500);
  flk.SetRegionCode(kServedRegion);
  flk.SetIsInitSum(true);
  flk.SetReesterFlags({TReesterFlag::rfOnk});
  flk.BreakFLK();
  // Taken after the setup, so that only calls made by InitVars() could change the count.
  const int calls = flk.periodVersionCalls;
  flk.InitVars();
  EXPECT_EQ(flk.Version(), 310);
  EXPECT_EQ(flk.SchetPeriod(), 36526);
  // InitVars() gives the period a new value but must not derive the version from it, unlike
  // SetSchetPeriod() in the next test.
  EXPECT_EQ(flk.periodVersionCalls, calls);
  EXPECT_EQ(flk.FlkFlags(), 0);
  EXPECT_TRUE(flk.DisabledChecks().empty());
  EXPECT_EQ(flk.RegionCode(), Region::None);
  EXPECT_FALSE(flk.IsInitSum());
  EXPECT_FALSE(flk.IsBreak());
  EXPECT_TRUE(flk.ReesterFlags().empty());
  // The current time differs on every run, so only a lower bound can be checked.
  EXPECT_GT(flk.CurrentDateTime(), dateOf(2020, 1, 1));
}

TEST(TFlk, WritingThePeriodDerivesTheVersion) {
  RecordingFlk flk;
  flk.SetSchetPeriod(dateOf(2024, 5, 1));
  EXPECT_EQ(flk.SchetPeriod(), dateOf(2024, 5, 1));
  EXPECT_EQ(flk.periodVersionCalls, 1);
}

struct SexCase {
  std::string patronymic;
  int sex;
  bool agrees;
};

class CheckOtSexTest : public testing::TestWithParam<SexCase> {};
TEST_P(CheckOtSexTest, ComparesTheEndingWithTheSex) {
  EXPECT_EQ(CheckOtSex(GetParam().patronymic, GetParam().sex), GetParam().agrees);
}
// Only a recognised ending can disagree. Смит and an empty patronymic pass with whatever sex is
// given, even 7, while Ивановна fails with 0. The upper-case ИВАНОВИЧ must be recognised too,
// otherwise it would pass with sex 2.
INSTANTIATE_TEST_SUITE_P(
    TFlk, CheckOtSexTest,
    testing::Values(SexCase{"Иванович", 1, true}, SexCase{"Иванович", 2, false},
                    SexCase{"ИВАНОВИЧ", 2, false}, SexCase{"Ивановна", 2, true},
                    SexCase{"Ивановна", 1, false}, SexCase{"Мамед оглы", 1, true},
                    SexCase{"Мамед кызы", 2, true}, SexCase{"Али гызы", 1, false},
                    SexCase{"Ивановна", 0, false}, SexCase{"", 1, true}, SexCase{"", 2, true},
                    SexCase{"Смит", 2, true}, SexCase{"Смит", 7, true}));

TEST(AgeInYears, LagsTheCalendarByADayAroundABirthday) {
  const platform::DateTime birth = dateOf(2000, 3, 1);
  EXPECT_EQ(AgeInYears(birth, dateOf(2018, 2, 28)), 17);
  // The 18th birthday is 6574 days after birth, just under 18 years of 365.25 days (6574.5), and
  // the next day is past it. Rules with age limits inherit this one-day lag.
  EXPECT_EQ(AgeInYears(birth, dateOf(2018, 3, 1)), 17);
  EXPECT_EQ(AgeInYears(birth, dateOf(2018, 3, 2)), 18);
  // Swapping the dates gives the same age, not a negative one.
  EXPECT_EQ(AgeInYears(dateOf(2018, 3, 2), birth), 18);
  EXPECT_EQ(AgeInYears(birth, birth), 0);
}

TEST(TFlk, IsOncoDiagnosis) {
  RecordingFlk flk;
  flk.SetSchetPeriod(dateOf(2020, 12, 1));
  EXPECT_TRUE(flk.IsOncoDiagnosis("C50.1", ""));
  EXPECT_TRUE(flk.IsOncoDiagnosis("D01.0", ""));
  EXPECT_FALSE(flk.IsOncoDiagnosis("D70", "I10"));
  // D70 alone does not count; it does when the second diagnosis is an oncological one.
  EXPECT_TRUE(flk.IsOncoDiagnosis("D70", "C50.1"));
  EXPECT_FALSE(flk.IsOncoDiagnosis("D46.1", ""));
  // The code letter is case-sensitive.
  EXPECT_FALSE(flk.IsOncoDiagnosis("c50.1", ""));
  // D46.1 was refused for December 2020 and counts from January 2021, so the answer depends on the
  // account period.
  flk.SetSchetPeriod(dateOf(2021, 1, 1));
  EXPECT_TRUE(flk.IsOncoDiagnosis("D46.1", ""));
}

TEST(IsDentalProfile, KnowsTheDentalProfiles) {
  for (const int profile : {63, 85, 86, 87, 88, 89, 90, 140, 171}) {
    EXPECT_TRUE(IsDentalProfile(profile)) << profile;
  }
  EXPECT_FALSE(IsDentalProfile(97));
}

struct FloatCase {
  std::string text;
  double value;
};
class ToFloatTest : public testing::TestWithParam<FloatCase> {};
TEST_P(ToFloatTest, ReadsEitherSeparator) {
  EXPECT_DOUBLE_EQ(ToFloat(GetParam().text), GetParam().value);
}
// Blanks around the number are ignored. Text that is not a number as a whole gives 0, not its
// readable start: "1.2,3" does not become 1.2.
INSTANTIATE_TEST_SUITE_P(Helpers, ToFloatTest,
                         testing::Values(FloatCase{"100.5", 100.5}, FloatCase{"100,5", 100.5},
                                         FloatCase{" 7 ", 7}, FloatCase{"-2.25", -2.25},
                                         FloatCase{"", 0}, FloatCase{"abc", 0},
                                         FloatCase{"1.2,3", 0}, FloatCase{"1.2.3", 0}));

TEST(RegexGroup, GivesTheNamedGroupOfTheFirstMatch) {
  // The group must be five or six digits between an S and an underscore. A name without them gives
  // an empty string, and so does a pattern that does not compile, instead of an exception.
  EXPECT_EQ(RegexGroup("HM090001S12345_2405", R"(^.*S(?<smo>\d{5,6})_.*$)", "smo"), "12345");
  EXPECT_EQ(RegexGroup("HM090001T09_2405", R"(^.*S(?<smo>\d{5,6})_.*$)", "smo"), "");
  EXPECT_EQ(RegexGroup("text", "(unclosed", "x"), "");
}

TEST(FourDecimals, RoundsAComputedQuantityAndDropsWhatIsNoFixedPoint) {
  EXPECT_EQ(fourDecimals(2.5), 25000);
  // 1.00005 scales to about 10000.5 and has to round up, even though a double may hold it slightly
  // too low.
  EXPECT_EQ(fourDecimals(1.00005), fourDecimals(1.0001));
  EXPECT_EQ(fourDecimals(-0.25), -2500);
  // Scaled by 10000 this exceeds the 64-bit integer range, so the result is 0, as it is for
  // infinity.
  EXPECT_EQ(fourDecimals(1e20), 0);
  EXPECT_EQ(fourDecimals(std::numeric_limits<double>::infinity()), 0);
}

TEST(TPatInfo, ClearKeepsTheRecordsNewRecordSign) {
  TPatInfo info;
  info.fam = "Иванов";
  info.pr_nov = "3";
  info.id_pac = "7";
  info.DostAdd("1");
  info.Clear();
  EXPECT_EQ(info.fam, "");
  EXPECT_TRUE(info.Dosts.empty());
  EXPECT_EQ(info.pr_nov, "3");
  // The patient id survives the clear just like pr_nov, while the name and the list are emptied.
  EXPECT_EQ(info.id_pac, "7");
}

TEST(TPatInfo, Dosts) {
  TPatInfo info;
  // A blank entry is dropped on adding; lookups compare exactly, so " 1" does not find "1".
  info.DostAdd(" ");
  EXPECT_TRUE(info.Dosts.empty());
  info.DostAdd("1");
  EXPECT_TRUE(info.is_in_dost("1"));
  EXPECT_FALSE(info.is_in_dost(" 1"));
  EXPECT_FALSE(info.is_in_dost(""));
  info.fam = "Иванов";
  info.im = "Иван";
  // The name parts are joined without a trailing space.
  EXPECT_EQ(info.Title(), "Иванов Иван");
}

}  // namespace
}  // namespace flk::logic
