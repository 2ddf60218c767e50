/*
 * Checks which archive names are accepted, which of them count as an insurer's, and how the
 * session reduces a path to the bare name before judging it.
 */
#include <gtest/gtest.h>

#include "TestFolders.h"
#include "shell/ArchiveName.h"
#include "shell/CheckSession.h"
#include "shell/RecordingHost.h"

namespace flk::shell {
namespace {

struct NameCase {
  const char* name;
  bool valid;
  bool insurer;
};

TEST(ArchiveName, PatternsReadLeftToRight) {
  // Letter case matters and the digit groups have fixed lengths, apart from the last, which may
  // have six or eight digits. CS is accepted without being an insurer's, so the second letter
  // alone does not decide.
  const NameCase cases[] = {
      {"HM010001T09001_240101", true, false},       {"HS010001T09001_240101", true, true},
      {"ZS010001S09001_24011234", true, true},      {"HWM010001T09001_240101", true, false},
      {"DPM010001T09001_240101", true, false},      {"DXM010001T09001_240101", false, false},
      {"CM010001T09001_240101T01", true, false},    {"CS010001T09001_240101", true, false},
      {"hm010001T09001_240101", false, false},      {"HM010001T09001_2401", false, false},
      {"HM01001T09001_240101", false, false},       {"HM010001T090012_240101", false, false},
      {"HM010001X09001_240101", false, false},      {"HM010001T09001_240101T1", false, false},
      {"HM010001T09001_24010112345", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isValidArchiveName(c.name), c.valid) << c.name;
    EXPECT_EQ(isInsurerArchiveName(c.name), c.insurer) << c.name;
  }
}

TEST(ArchiveName, ExtensionRemovedIgnoringCaseAndFolder) {
  RecordingHost host;
  const test::TempFolder folder;
  CheckSession session(host, folder.path(), false);
  EXPECT_TRUE(session.checkArchiveName("/in/box/HS010001T09001_240101.oms"));
  EXPECT_EQ(session.state().archiveName, "HS010001T09001_240101");
  EXPECT_TRUE(session.state().fromSmo);
  // The second name runs on the same session, so fromSmo must be set afresh and not left over from
  // the insurer's archive.
  EXPECT_TRUE(session.checkArchiveName("HM010001T09001_240101.ZIP"));
  EXPECT_FALSE(session.state().fromSmo);
}

}  // namespace
}  // namespace flk::shell
