/*
 * Checks which rows of a block's format apply in a given context and which of them are required.
 * The context combines the registry period with flags for the sender and the kind of file. A table
 * is loaded with begin for one block and then searched by element name.
 */
#include <gtest/gtest.h>

#include <string>

#include "reading/BlockFormatTable.h"
#include "reading/BlockFormats.h"

namespace flk::reading {
namespace {

// begin keeps the rows that suit the context, so find returns null for an element that is unknown
// there.
bool present(BlockKind kind, const char* name, const FormatContext& context) {
  BlockFormatTable table;
  table.begin(blockFormatRows(kind), context);
  return table.find(name) != nullptr;
}

// A missing row also counts as not required, so a false result does not tell an optional element
// from an absent one.
bool required(BlockKind kind, const char* name, const FormatContext& context) {
  BlockFormatTable table;
  table.begin(blockFormatRows(kind), context);
  const auto* row = table.find(name);
  return row != nullptr && row->ldrec_;
}

TEST(BlockFormatTable, RowsFollowTheRegistryPeriod) {
  // Periods are numbers in year, month, day order. Between 20180601 and 20180701 the ZAP block
  // swaps SLUCH for Z_SL, and neither period may accept both.
  const FormatContext june2018{.period = 20180601};
  const FormatContext july2018{.period = 20180701};
  EXPECT_TRUE(present(BlockKind::ZAP, "SLUCH", june2018));
  EXPECT_FALSE(present(BlockKind::ZAP, "Z_SL", june2018));
  EXPECT_TRUE(present(BlockKind::ZAP, "Z_SL", july2018));
  EXPECT_FALSE(present(BlockKind::ZAP, "SLUCH", july2018));
  EXPECT_FALSE(present(BlockKind::SLUCH, "P_PER", {.period = 20160301}));
  EXPECT_TRUE(present(BlockKind::SLUCH, "P_PER", {.period = 20161001}));
  EXPECT_FALSE(present(BlockKind::PersonalPERS, "TEL", {}));
  EXPECT_TRUE(present(BlockKind::PersonalPERS, "TEL", {.period = 20161001}));
  EXPECT_TRUE(present(BlockKind::USL, "IDUSL", june2018));
  EXPECT_FALSE(present(BlockKind::USL, "NAPR", july2018));
  EXPECT_TRUE(present(BlockKind::USL, "NAPR", {.period = 20180901}));
}

TEST(BlockFormatTable, RequirementsFollowTheFileAndTheSender) {
  EXPECT_FALSE(required(BlockKind::Z_SL, "OPLATA", {}));
  EXPECT_TRUE(required(BlockKind::Z_SL, "OPLATA", {.fromSmo = true}));
  EXPECT_TRUE(required(BlockKind::Z_SL, "SAN_KIT", {.fromSmo = true}));
  EXPECT_FALSE(required(BlockKind::Z_SL, "P_OTK", {}));
  EXPECT_TRUE(required(BlockKind::Z_SL, "RSLT_D", {.dispFile = true}));
  EXPECT_TRUE(required(BlockKind::SL, "P_OTK", {.dispFile = true}));
  EXPECT_TRUE(required(BlockKind::SCHET, "SUMMAV", {}));
  EXPECT_FALSE(required(BlockKind::SCHET, "SUMMAV", {.pdfFile = true}));
  // The period alone does not bring TAL_D in; with the same period, the zArchive flag makes it
  // both present and required.
  EXPECT_FALSE(present(BlockKind::SLUCH, "TAL_D", {.period = 20170101}));
  EXPECT_TRUE(required(BlockKind::SLUCH, "TAL_D", {.period = 20170101, .zArchive = true}));
  EXPECT_FALSE(present(BlockKind::PACIENT, "MSE", {}));
  EXPECT_TRUE(present(BlockKind::PACIENT, "MSE", {.version3 = true}));
}

TEST(BlockFormatTable, EveryBlockInstanceStartsWithZeroCounts) {
  BlockFormatTable table;
  const FormatContext context{.period = 20250101};
  table.begin(blockFormatRows(BlockKind::NAZ), context);
  // The count is raised by hand to show that the next begin clears it. Without that reset,
  // occurrences in one block would be added to those of the next block of the same kind.
  table.find("NAZ_N")->inded_ = 2;
  table.begin(blockFormatRows(BlockKind::NAZ), context);
  EXPECT_EQ(table.find("NAZ_N")->inded_, 0);
  EXPECT_EQ(table.find("naz_n"), nullptr);  // names compare with letter case
}

}  // namespace
}  // namespace flk::reading
