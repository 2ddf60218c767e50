#pragma once

#include <string_view>

namespace flk::zorn200 {

// Organisations that bill dentistry in units of labour.
bool isUetMo(std::string_view codeMo);
// Services that need the mobile-brigade sign of the completed case.
bool isMobileBrigadeService(std::string_view code);
// Care profiles allowed for a bed profile, comma-separated; empty when the bed profile is unknown.
std::string_view allowedCareProfiles(int bedProfile);

}  // namespace flk::zorn200
