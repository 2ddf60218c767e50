/*
 * Pins how a registry's kind and its set of flags are read from its file name, and which comment
 * texts mark a per-capita account. Each sample name goes through fileKindOfName and
 * flagsOfFileName separately, so the two answers are judged independently of one another.
 */
#include <gtest/gtest.h>

#include <string>

#include "zorn200/RegistryFileKind.h"

namespace flk::zorn200 {
namespace {

using logic::TReesterFlag;

struct KindCase {
  std::string name;
  RegistryFileKind kind;
  logic::TReesterFlags flags;
};

class FileKindTest : public testing::TestWithParam<KindCase> {};

// Flags are compared through bits(), so an extra flag fails the test just as a missing one does.
// The name is printed only with the second expectation.
TEST_P(FileKindTest, KindAndFlagsFromTheName) {
  EXPECT_EQ(fileKindOfName(GetParam().name), GetParam().kind);
  EXPECT_EQ(flagsOfFileName(GetParam().name).bits(), GetParam().flags.bits()) << GetParam().name;
}

// Kind and flags need not agree: the HIM name has no kind but still yields sender and receiver
// flags, and the LM name has a kind but no flags. Lower case reads like upper case. A prefix is
// not matched by its first letter alone, as LM is personal while LHM is unknown. An empty name
// gives no kind and no flags.
INSTANTIATE_TEST_SUITE_P(
    SampleNames, FileKindTest,
    testing::Values(
        KindCase{"HM090001T09_24051",
                 fkHFromMo,
                 {TReesterFlag::rfFromMo, TReesterFlag::rfToTFOMS, TReesterFlag::rfReesterSchet}},
        KindCase{"hm090001t09_24051",
                 fkHFromMo,
                 {TReesterFlag::rfFromMo, TReesterFlag::rfToTFOMS, TReesterFlag::rfReesterSchet}},
        KindCase{"HWM090001S12345_24051",
                 fkHFromMo,
                 {TReesterFlag::rfReesterSchet, TReesterFlag::rfCovTest}},
        KindCase{"HS09001T09_24051",
                 fkHFromSmo,
                 {TReesterFlag::rfFromSMO, TReesterFlag::rfToTFOMS, TReesterFlag::rfReesterSchet}},
        KindCase{"DPM090001T09_24051",
                 fkDispFromMo,
                 {TReesterFlag::rfFromMo, TReesterFlag::rfToTFOMS, TReesterFlag::rfDispSchet}},
        KindCase{"DVS09001S12345_24051",
                 fkDispFromSmo,
                 {TReesterFlag::rfFromSMO, TReesterFlag::rfToSMO, TReesterFlag::rfDispSchet}},
        KindCase{"TM090001T09_24051",
                 fkTFromMo,
                 {TReesterFlag::rfFromMo, TReesterFlag::rfToTFOMS, TReesterFlag::rfVPM}},
        KindCase{"TS09001T09_24051",
                 fkTFromSmo,
                 {TReesterFlag::rfFromSMO, TReesterFlag::rfToTFOMS, TReesterFlag::rfVPM}},
        KindCase{"CM090001T09_24051",
                 fkOnco,
                 {TReesterFlag::rfFromMo, TReesterFlag::rfToTFOMS, TReesterFlag::rfOnk}},
        KindCase{"LM090001T09_24051", fkPersonal, {}},
        KindCase{"LHM090001T09_24051", fkUnknown, {}},
        // a corrected account matches no kind
        KindCase{"HIM090001T09_24051",
                 fkUnknown,
                 {TReesterFlag::rfIsprSchet, TReesterFlag::rfFromMo, TReesterFlag::rfToTFOMS}},
        KindCase{"", fkUnknown, {}}, KindCase{"README", fkUnknown, {}}));

// One text has the mark in the middle of a longer comment and the other at its end; the plain word
// for a registry must not be enough.
TEST(PerCapitaComment, RecognisesBothTexts) {
  EXPECT_TRUE(isPerCapitaComment("Реестры медицинской помощи по ПДнФ за май"));
  EXPECT_TRUE(isPerCapitaComment("Реестры по ФАП"));
  EXPECT_FALSE(isPerCapitaComment("Реестр"));
}

}  // namespace
}  // namespace flk::zorn200
