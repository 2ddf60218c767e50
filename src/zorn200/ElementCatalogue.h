#pragma once

#include <span>
#include <string_view>

#include "logic/ElementTable.h"

namespace flk::zorn200 {

// Where the rows of a block come from: the regional catalogue itself or one of the shared
// tables of the drug and staff sub-blocks.
enum class BlockSource { None, Catalogue, LekPr, MrUslN, MedDev, LekDose, Inj };

struct BlockCatalogue {
  BlockSource source = BlockSource::None;
  // Rows with the condition under which the block has each, in catalogue order (Catalogue only).
  std::span<const logic::CatalogueRow> rows;
};

// The catalogue of a block for a state; BlockSource::None for a block without a table.
BlockCatalogue catalogueOf(std::string_view blockName, const logic::CatalogueState& state);

}  // namespace flk::zorn200
