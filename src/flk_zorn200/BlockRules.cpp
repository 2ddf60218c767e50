#include <array>
#include <span>
#include <string_view>

#include "flk/XmlPath.h"
#include "flk_zorn200/FlkZorn200.h"

// The rules of a walked block: which regional rule or shared block routine runs for which block,
// under which gate, in the order they run.
namespace flk::zorn200 {

// A block is named with its parent; an empty name stands for every block.
struct TFlkZorn200::BlockEntryPoint {
  std::string_view block;
  std::string_view parent;
  bool (*gate)(const TFlkZorn200&);
  void (TFlkZorn200::*rule)(xml::Node);
};

// Order of the rows: for a case (SL) the character of the disease, the licence, the oncology case
// routines, the case structure, then the services of appeal and the repeated services; for an
// oncology block (ONK_SL) the oncology block routine before its restrictions; then the blocks
// ONK_USL, B_DIAG, NAPR, Z_SL, USL, CONS and NAZ; the shared block dispatcher for every block last.
std::span<const TFlkZorn200::BlockEntryPoint> TFlkZorn200::blockEntryPoints() {
  constexpr auto interventions = [](const TFlkZorn200& flk) { return flk.FVersion > 309; };
  static constexpr auto rows = std::to_array<BlockEntryPoint>({
      {"SL", "Z_SL", nullptr, &TFlkZorn200::DiseaseCharacterRule},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::LicenceRule},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::CaseBlockRules},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::AppealServicesRule},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::RepeatedServicesRule},
      {"ONK_SL", "SL", nullptr, &TFlkZorn200::OncoCaseRestrictionRule},
      {"USL", "SL", interventions, &TFlkZorn200::InterventionRules},
      {"", "", nullptr, &TFlkZorn200::RunBlockRules},
  });
  return rows;
}

void TFlkZorn200::CheckBlockRules(xml::Node block) {
  for (const BlockEntryPoint& row : blockEntryPoints()) {
    const bool triggered = row.block.empty() || logic::isIn(block, row.block, row.parent);
    if (triggered && (row.gate == nullptr || row.gate(*this))) {
      (this->*row.rule)(block);
    }
  }
}

}  // namespace flk::zorn200
