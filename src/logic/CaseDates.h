#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/DateTime.h"
#include "xml/Xml.h"

// Dates the case rules read from the neighbours of an element and quote in their messages.
namespace flk::logic {

// The date of a child element; none when the child is absent or empty, so that a rule compares
// only what the registry holds. A text that is no date throws std::invalid_argument.
std::optional<platform::DateTime> childDate(xml::Node node, std::string_view childName);
// A registry date as messages quote it, "dd.mm.yyyy"; a text that is no date stays as it is.
std::string quotedDate(std::string_view text);

}  // namespace flk::logic
