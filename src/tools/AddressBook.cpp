/*
 * Keeps the list in memory and its settings section in step: load rereads the file and rebuilds
 * the list from it, and confirm adds a new text to both before saving.
 */
#include "tools/AddressBook.h"

#include <algorithm>

namespace flk::tools {

const std::vector<std::string>& AddressBook::load() {
  settings_.reload();
  const auto keys = settings_.keys(kAddressSection);
  keyCount_ = keys.size();
  addresses_.clear();
  for (const auto& key : keys) {
    addresses_.push_back(settings_.value(kAddressSection, key));
  }
  return addresses_;
}

bool AddressBook::confirm(const std::string& address) {
  if (std::find(addresses_.begin(), addresses_.end(), address) != addresses_.end()) {
    return true;
  }
  // A hand-edited section may skip numbers; an address already stored is never replaced.
  std::size_t number = keyCount_ + 1;
  // With adr1 and adr3 filled, keyCount_ is 2, so the search starts at 3, finds it taken and
  // stores under adr4.
  while (!settings_.value(kAddressSection, "adr" + std::to_string(number)).empty()) {
    ++number;
  }
  settings_.setValue(kAddressSection, "adr" + std::to_string(number), address);
  addresses_.push_back(address);
  ++keyCount_;
  return settings_.save();
}

}  // namespace flk::tools
