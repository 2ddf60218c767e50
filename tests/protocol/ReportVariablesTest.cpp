/*
 * Checks the values that reportVariables derives for the printed protocol from a registry
 * document, the run's data and the caller's sources. The tests go through variablesOf, which
 * parses a sample registry with optional extra account elements and passes a fixed date, so
 * results do not depend on the clock.
 */
#include <gtest/gtest.h>

#include "ProtocolTestSupport.h"
#include "protocol/ReportVariables.h"

namespace flk::protocol {
namespace {

// Only code 010001 has a name. The blanks around the name and the version must be gone in the
// resulting variables.
const PrintedProtocolSources kSources{
    [](const std::string& mcod) {
      return mcod == "010001" ? std::string(" ГБУЗ \"Городская больница № 1\" ") : std::string();
    },
    " 1.0.0.1 "};

ReportVariables variablesOf(const std::string& accountExtras,
                            const PrintedProtocolSources& sources = kSources) {
  const auto loaded = xml::loadDocumentFromText(test::sampleRegistry(accountExtras));
  EXPECT_TRUE(loaded.document) << loaded.error;
  return reportVariables(*loaded.document, "HM010001T09001_240101", 128, sources,
                         platform::encodeDate(2024, 4, 9));
}

TEST(ReportVariables, ValuesOfTheAccountAndTheRun) {
  // MONTHYEAR comes from the account's YEAR 2024 and MONTH 3, DSCHET from its date 2024-03-05, and
  // NOW from the date that variablesOf passes.
  const auto values = variablesOf("");
  EXPECT_EQ(values.LPUName, "ГБУЗ \"Городская больница № 1\"");
  EXPECT_EQ(values.CODE_MO, "010001");
  EXPECT_EQ(values.MONTHYEAR, "Март 2024");
  EXPECT_EQ(values.SUMMAV, "1234.50");
  EXPECT_EQ(values.ArchiveName, "HM010001T09001_240101");
  EXPECT_EQ(values.NOW, "09 апреля 2024");
  EXPECT_EQ(values.NUMSLUCH, "128");
  EXPECT_EQ(values.PROGVER, "1.0.0.1");
  EXPECT_EQ(values.DSCHET, "05 марта 2024");
  EXPECT_EQ(values.REETYPE, "Первичный");
  EXPECT_EQ(values.POD_ZL, "");
  EXPECT_EQ(values.NSCHET, "77-Б");
}

// OSN_NSCHET makes a registry a corrected one, unless COMMENT contains the commission's permission
// in any letter case. A comment without OSN_NSCHET changes nothing.
TEST(ReportVariables, RegistryTypeFollowsTheCorrectionAndTheCommission) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "Первичный"},
      {"<OSN_NSCHET>12</OSN_NSCHET>", "Исправленный"},
      {"<OSN_NSCHET>12</OSN_NSCHET><COMMENT>повторно</COMMENT>", "Исправленный"},
      {"<OSN_NSCHET>12</OSN_NSCHET><COMMENT>Разрешено комиссией 01.02</COMMENT>", "Первичный"},
      {"<OSN_NSCHET>12</OSN_NSCHET><COMMENT>РАЗРЕШЕНО КОМИССИЕЙ</COMMENT>", "Первичный"},
      {"<COMMENT>повторно</COMMENT>", "Первичный"},
  };
  for (const auto& [extras, type] : cases) {
    EXPECT_EQ(variablesOf(extras).REETYPE, type) << extras;
  }
}

TEST(ReportVariables, UnknownOrganisationLeavesTheNameEmpty) {
  EXPECT_EQ(variablesOf(
                "", PrintedProtocolSources{[](const std::string&) { return std::string(); }, "1.0"})
                .LPUName,
            "");
  // Sources without a lookup must give the same empty name as a lookup that finds nothing.
  EXPECT_EQ(variablesOf("", PrintedProtocolSources{}).LPUName, "");
}

// Trimming works on the two ends only, so the blank inside "a b" stays.
TEST(ReportVariables, TrimsBlanksAndControlCharacters) {
  EXPECT_EQ(trimText(" \t 12,50\r\n"), "12,50");
  EXPECT_EQ(trimText("   "), "");
  EXPECT_EQ(trimText("a b"), "a b");
}

}  // namespace
}  // namespace flk::protocol
