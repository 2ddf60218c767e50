/*
 * Checks, from tables of examples, how a registry name turns into a protocol name and where the
 * protocol archive is placed.
 */
#include <gtest/gtest.h>

#include "protocol/ProtocolName.h"

namespace flk::protocol {
namespace {

// The first H, Z, Q and W each become F, and later ones stay: "HHZZ" gives "FHFZ", and "HWS" gives
// "FFS". Lower-case letters do not count, and an empty name stays empty.
TEST(ProtocolName, ReplacesTheFirstOfEachRegistryLetter) {
  const std::pair<const char*, const char*> cases[] = {
      {"HM010001T01_2401", "FM010001T01_2401"},
      {"HWS010001T01_2401", "FFS010001T01_2401"},
      {"ZM010001S01_2401", "FM010001S01_2401"},
      {"QS010001T01_2401", "FS010001T01_2401"},
      {"HHZZ", "FHFZ"},
      {"hM010001T01_2401", "hM010001T01_2401"},
      {"DPM010001T01_2401", "DPM010001T01_2401"},
      {"", ""},
  };
  for (const auto& [archive, protocol] : cases) {
    EXPECT_EQ(ProtocolName(archive), protocol) << archive;
  }
}

// A name with none of the replaced letters would give the registry's own path, so "_FLK" is added
// before the extension.
TEST(ProtocolName, ArchiveGoesBesideTheRegistryAndNeverTakesItsName) {
  const std::pair<const char*, const char*> cases[] = {
      {"HM010001T09001_240101", "/in/FM010001T09001_240101.OMS"},
      {"DPM010001T09001_240101", "/in/DPM010001T09001_240101_FLK.OMS"},
      {"TM010001T09001_240101", "/in/TM010001T09001_240101_FLK.OMS"},
      {"CM010001T09001_240101", "/in/CM010001T09001_240101_FLK.OMS"},
  };
  for (const auto& [archive, expected] : cases) {
    EXPECT_EQ(protocolArchivePath(std::string("/in/") + archive + ".OMS", archive).string(),
              expected);
  }
}

}  // namespace
}  // namespace flk::protocol
