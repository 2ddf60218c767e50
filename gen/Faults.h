#pragma once

#include "gen/Registry.h"

#include <span>
#include <string>
#include <string_view>

namespace flk::gen {

// A named fault the generator can plant, what it changes and the journal row it should cause.
struct FaultInfo {
  std::string_view name;
  std::string_view plants;
  std::string_view expect;
};

std::span<const FaultInfo> faultCatalogue();
bool isKnownFault(std::string_view name);

// Applies the faults that change values of the content; the structural ones are planted by the
// writers, which ask hasFault while they write.
void applyValueFaults(Registry& registry);
bool hasFault(const Registry& registry, std::string_view name);

}  // namespace flk::gen
