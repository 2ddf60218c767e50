#include <array>
#include <string_view>

#include "flk/XmlPath.h"
#include "flk_zorn200/FlkZorn200.h"

// Where the regional check hands walked blocks to the oncology rules of the base class, in the
// order the rules run.
namespace flk::zorn200 {

using logic::TFlk;
using logic::TReesterFlag;

namespace {

using Gate = bool (*)(const TFlk&);
using Rule = void (TFlk::*)(xml::Node);

// A trigger is an element name with its parent's name, or a full path beginning with "/".
struct OncoEntry {
  std::string_view trigger;
  std::string_view parent;
  Gate gate;
  Rule rule;
};

bool dispensaryFrom312(const TFlk& flk) {
  return flk.hasFlag(TReesterFlag::rfDispSchet) && flk.Version() > 311;
}

constexpr std::array<OncoEntry, 11> kBlockEntries = {{
    {"SL", "Z_SL", nullptr, &TFlk::ReferralInfoRule},
    {"SL", "Z_SL", nullptr, &TFlk::ConsiliumRequiredRule},
    {"SL", "Z_SL", nullptr, &TFlk::ConsiliumAllowedRule},
    {"SL", "Z_SL", nullptr, &TFlk::OncoTariffRule},
    {"SL", "Z_SL", nullptr, &TFlk::OncoServicesRule},
    {"ONK_SL", "SL", nullptr, &TFlk::OncoBlockRules},
    {"ONK_USL", "ONK_SL", nullptr, &TFlk::OncoServiceRules},
    {"B_DIAG", "ONK_SL", nullptr, &TFlk::DiagnosticRules},
    {"NAPR", "SL", nullptr, &TFlk::NaprRules},
    {"CONS", "SL", nullptr, &TFlk::ConsiliumRules},
    {"NAZ", "SL", dispensaryFrom312, &TFlk::NazRules},
}};

template <std::size_t N>
void runEntries(const std::array<OncoEntry, N>& entries, TFlk& flk, xml::Node node) {
  for (const OncoEntry& entry : entries) {
    const bool triggered = entry.trigger.starts_with('/')
                               ? logic::isAtPath(node, entry.trigger)
                               : logic::isIn(node, entry.trigger, entry.parent);
    if (triggered && (entry.gate == nullptr || entry.gate(flk))) {
      (flk.*entry.rule)(node);
    }
  }
}

}  // namespace

void TFlkZorn200::CheckOncoBlockEntries(xml::Node block) {
  runEntries(kBlockEntries, *this, block);
}

}  // namespace flk::zorn200
