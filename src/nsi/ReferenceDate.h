#pragma once

#include <optional>
#include <string_view>

#include "platform/DateTime.h"

namespace flk::nsi {

// A date of a reference file: "dd.mm.yyyy" or "yyyy-mm-dd", optionally followed by a time of day
// after a blank or "T"; blanks around it are ignored. None when the text is not such a date.
std::optional<platform::DateTime> parseReferenceDate(std::string_view text);

}  // namespace flk::nsi
