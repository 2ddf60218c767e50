#pragma once

#include <string>

#include "xml/Xml.h"

namespace flk::logic {

// Fingerprint of one case (an SL inside ZL_LIST/ZAP/Z_SL): CRC-32 of its identifying values and
// the patient's policy, as eight upper-case hexadecimal digits.
std::string SLCheckSum(xml::Node sl);

}  // namespace flk::logic
