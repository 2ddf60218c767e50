#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/xls/BiffStream.h"

namespace flk::protocol::xls {

// The workbook's shared string table: every cell text is stored once, in UTF-16, and cells refer
// to it by index.
class SharedStrings {
 public:
  // Index of the text, adding it when new; counts one more cell that refers to it.
  std::uint32_t add(const std::u16string& text);

  // SST record (with CONTINUE records as needed) and its EXTSST index.
  void write(BiffStream& stream) const;

 private:
  std::vector<std::u16string> strings_;
  std::unordered_map<std::u16string, std::uint32_t> indexes_;
  std::uint32_t references_ = 0;
};

}  // namespace flk::protocol::xls
