#pragma once

#include <cstdint>
#include <span>

#include "reading/FormatRow.h"

namespace flk::reading {

// The blocks the format reading describes; one format table each.
enum class BlockKind : std::uint8_t {
  SCHET,
  ZAP,
  PACIENT,
  SLUCH,
  USL,
  USL_OTHER,
  PersonalPERS,
  StaffPERS,
  DOLGNOST_LIST,
  SL,
  Z_SL,
  NAZ,
  KSG_KPG,
  DS2_N,
  SANK,
  SL_KOEF,
};
inline constexpr int kBlockKindCount = 16;

// Every row that may describe the block; which rows apply is decided per file (period, flags).
std::span<const FormatRow> blockFormatRows(BlockKind kind);

}  // namespace flk::reading
