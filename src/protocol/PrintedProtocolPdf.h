#pragma once

#include <filesystem>
#include <string>

#include "protocol/ReportVariables.h"

namespace flk::protocol {

// The printed protocol of a registry that passed the control: one A4 portrait page as PDF 1.7,
// drawn in Liberation Serif with the font embedded. Throws std::runtime_error when drawing fails.
std::string printedProtocolPdf(const ReportVariables& values);

}  // namespace flk::protocol
