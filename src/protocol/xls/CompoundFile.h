#pragma once

#include <string>
#include <string_view>

namespace flk::protocol::xls {

// A compound file (the container of Excel 97-2003 workbooks, version 3 with 512-byte sectors)
// holding one stream named "Workbook". A stream shorter than 4096 bytes is padded with zeros to
// that size, so that it lives in regular sectors and no mini stream is needed.
std::string compoundFile(std::string_view workbookStream);

}  // namespace flk::protocol::xls
