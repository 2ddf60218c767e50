#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "logic/NameIndex.h"
#include "logic/XmlPath.h"
#include "zorn200/FlkZorn200.h"

// The rules of a walked block: which regional rule or shared block routine runs for which block,
// under which gate, in the order they run.
namespace flk::zorn200 {

// A block is named with its parent; an empty name stands for every block; checks are the federal
// check identifiers the rule raises.
struct TFlkZorn200::BlockEntryPoint {
  std::string_view block;
  std::string_view parent;
  bool (*gate)(const TFlkZorn200&);
  void (TFlkZorn200::*rule)(xml::Node);
  logic::CheckIds checks;
};

// The rows run in this order.
std::span<const TFlkZorn200::BlockEntryPoint> TFlkZorn200::blockEntryPoints() {
  constexpr auto interventions = [](const TFlkZorn200& flk) { return flk.version_ > 309; };
  constexpr auto dispensaryKind = [](const TFlkZorn200& flk) {
    return flk.fileType_ == fkDispFromMo || flk.fileType_ == fkDispFromSmo;
  };
  constexpr auto prescriptions = [](const TFlkZorn200& flk) {
    return flk.hasFlag(logic::TReesterFlag::rfDispSchet) && flk.version_ > 311;
  };
  static constexpr auto rows = std::to_array<BlockEntryPoint>({
      {"SL", "Z_SL", nullptr, &TFlkZorn200::DiseaseCharacterRule, ""},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::LicenceRule, ""},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::ReferralInfoRule, ""},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::ConsiliumRequiredRule, ""},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::ConsiliumAllowedRule, ""},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::OncoTariffRule, ""},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::OncoServicesRule, "003F.00.0962"},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::CaseBlockRules,
       "001F.08.0000 003F.00.0790 003F.00.0882 003F.00.0932 003F.00.2571"},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::AppealServicesRule, "003F.09.0090"},
      {"SL", "Z_SL", nullptr, &TFlkZorn200::RepeatedServicesRule, "003F.09.0100"},
      {"ONK_SL", "SL", nullptr, &TFlkZorn200::OncoBlockRules, ""},
      {"ONK_SL", "SL", nullptr, &TFlkZorn200::OncoCaseRestrictionRule, ""},
      {"ONK_USL", "ONK_SL", nullptr, &TFlkZorn200::OncoServiceRules,
       "001F.00.1410 001F.00.1420 001F.00.1470 001F.00.1480"},
      {"B_DIAG", "ONK_SL", nullptr, &TFlkZorn200::DiagnosticRules, ""},
      {"NAPR", "SL", nullptr, &TFlkZorn200::NaprRules, "003F.00.1220"},
      {"Z_SL", "ZAP", nullptr, &TFlkZorn200::CaseStayRules, "003F.00.0500"},
      {"Z_SL", "ZAP", dispensaryKind, &TFlkZorn200::RefusalWithServicesRule, ""},
      {"USL", "SL", interventions, &TFlkZorn200::InterventionRules, "004F.00.1370"},
      {"CONS", "SL", nullptr, &TFlkZorn200::ConsiliumRules, "003F.00.1230 003F.00.1240"},
      {"NAZ", "SL", prescriptions, &TFlkZorn200::NazRules,
       "003F.00.1270 003F.00.1280 003F.00.1290 003F.00.1300 003F.00.1310 003F.00.1320 003F.00.1330 "
       "003F.00.1350 003F.00.1370 003F.00.1390 003F.00.3051"},
      {"", "", nullptr, &TFlkZorn200::RunBlockRules, ""},
  });
  return rows;
}

void TFlkZorn200::addBlockEntryChecks(logic::RaisedChecks& checks) {
  checks.addTable(blockEntryPoints());
}

namespace {

// Row numbers by block name, in table order; the rows for every block keep their place among them.
template <typename Row>
class EntryIndex {
 public:
  explicit EntryIndex(std::span<const Row> rows) {
    for (const auto& row : rows) {
      if (!row.block.empty()) {
        byName_[row.block];
      }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string_view name = rows[i].block;
      if (name.empty()) {
        everyBlock_.push_back(i);
      }
      byName_.forEach([&](std::string_view key, std::vector<std::size_t>& list) {
        if (name.empty() || name == key) {
          list.push_back(i);
        }
      });
    }
  }

  // The rows that may concern a block of that name.
  const std::vector<std::size_t>& rowsFor(const char* name) const {
    const auto* found = byName_.find(name);
    return found == nullptr ? everyBlock_ : *found;
  }

 private:
  logic::NameIndex<std::vector<std::size_t>> byName_;
  std::vector<std::size_t> everyBlock_;
};

}  // namespace

void TFlkZorn200::CheckBlockRules(xml::Node block) {
  static const EntryIndex index(blockEntryPoints());
  const auto rows = blockEntryPoints();
  for (const std::size_t i : index.rowsFor(block.name())) {
    const BlockEntryPoint& row = rows[i];
    const bool triggered = row.block.empty() || logic::hasName(block.parent(), row.parent);
    if (triggered && (row.gate == nullptr || row.gate(*this))) {
      (this->*row.rule)(block);
    }
  }
}

}  // namespace flk::zorn200
