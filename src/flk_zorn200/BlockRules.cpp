/*
 * Decides which rules a block gets by matching it against a fixed table of block name, parent
 * name, optional gate and rule method. For a given block the table is read from top to bottom, and
 * each row that matches and passes its gate is called on the same object. A new rule is therefore
 * added as a row, and its position fixes when it runs relative to the others.
 */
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
  // A null gate means the row has no condition beyond its block and parent.
  bool (*gate)(const TFlkZorn200&);
  void (TFlkZorn200::*rule)(xml::Node);
};

// The rows run in this order.
std::span<const TFlkZorn200::BlockEntryPoint> TFlkZorn200::blockEntryPoints() {
  // The limit is exclusive: 309 does not pass, 310 does.
  constexpr auto interventions = [](const TFlkZorn200& flk) { return flk.version_ > 309; };
  constexpr auto dispensaryKind = [](const TFlkZorn200& flk) {
    return flk.fileType_ == fkDispFromMo || flk.fileType_ == fkDispFromSmo;
  };
  // Both conditions are needed, so a flagged file of version 311 still skips the NAZ rules.
  constexpr auto prescriptions = [](const TFlkZorn200& flk) {
    return flk.hasFlag(logic::TReesterFlag::rfDispSchet) && flk.version_ > 311;
  };
  // Static storage keeps the rows alive after the return; the span handed out only points at them.
  // The row with empty names stands last, so RunBlockRules follows the specific rules: an SL under
  // Z_SL gets its ten rows first.
  static constexpr auto rows = std::to_array<BlockEntryPoint>({
      {"SL", "Z_SL", nullptr, &TFlkZorn200::DiseaseCharacterRule},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::LicenceRule},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::ReferralInfoRule},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::ConsiliumRequiredRule},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::ConsiliumAllowedRule},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::OncoTariffRule},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::OncoServicesRule},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::CaseBlockRules},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::AppealServicesRule},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::RepeatedServicesRule},
      {"ONK_SL", "SL", nullptr, &TFlkZorn200::OncoBlockRules},
      {"ONK_SL", "SL", nullptr, &TFlkZorn200::OncoCaseRestrictionRule},
      {"ONK_USL", "ONK_SL", nullptr, &TFlkZorn200::OncoServiceRules},
      {"B_DIAG", "ONK_SL", nullptr, &TFlkZorn200::DiagnosticRules},
      {"NAPR", "SL", nullptr, &TFlkZorn200::NaprRules},
      {"Z_SL", "ZAP", nullptr, &TFlkZorn200::CaseStayRules},
      {"Z_SL", "ZAP", dispensaryKind, &TFlkZorn200::RefusalWithServicesRule},
      {"USL", "SL", interventions, &TFlkZorn200::InterventionRules},
      {"CONS", "SL", nullptr, &TFlkZorn200::ConsiliumRules},
      {"NAZ", "SL", prescriptions, &TFlkZorn200::NazRules},
      {"", "", nullptr, &TFlkZorn200::RunBlockRules},
  });
  return rows;
}

void TFlkZorn200::CheckBlockRules(xml::Node block) {
  for (const BlockEntryPoint& row : blockEntryPoints()) {
    // The empty name is tested first, so the general row never reaches the name comparison.
    const bool triggered = row.block.empty() || logic::isIn(block, row.block, row.parent);
    // Gates are asked anew for each block, so they see the version, file kind and flags as they
    // are at that moment.
    if (triggered && (row.gate == nullptr || row.gate(*this))) {
      (this->*row.rule)(block);
    }
  }
}

}  // namespace flk::zorn200
