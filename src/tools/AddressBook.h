#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/Settings.h"

namespace flk::tools {

inline constexpr std::string_view kAddressSection = "LastAdresses";

// The addresses the address window remembers: the keys "adr1", "adr2", ... of the section
// "LastAdresses".
class AddressBook {
 public:
  explicit AddressBook(Settings& settings) : settings_(settings) {}

  // Reads the remembered addresses in file order; done each time the window is shown.
  const std::vector<std::string>& load();
  const std::vector<std::string>& addresses() const { return addresses_; }
  // The window was confirmed with this text: a text not listed exactly (letter case counts) is
  // stored under "adr" + (number of keys + 1), or the next number no key uses yet. False when
  // the file could not be written.
  bool confirm(const std::string& address);

 private:
  Settings& settings_;
  std::vector<std::string> addresses_;
  std::size_t keyCount_ = 0;
};

}  // namespace flk::tools
