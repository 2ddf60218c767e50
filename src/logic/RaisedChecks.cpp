/*
 * Splits blank-separated identifier lists into an ordered set, where repeats fall away.
 */
#include "logic/RaisedChecks.h"

#include <algorithm>

namespace flk::logic {

void RaisedChecks::add(CheckIds ids) {
  while (!ids.empty()) {
    const std::size_t start = ids.find_first_not_of(' ');
    if (start == CheckIds::npos) {
      return;
    }
    ids.remove_prefix(start);
    // The last identifier has no blank after it, so its end is the text's length.
    const std::size_t end = std::min(ids.find(' '), ids.size());
    ids_.emplace(ids.substr(0, end));
    ids.remove_prefix(end);
  }
}

void RaisedChecks::merge(const RaisedChecks& other) {
  ids_.insert(other.ids_.begin(), other.ids_.end());
}

}  // namespace flk::logic
