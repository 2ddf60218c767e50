#pragma once

#include <set>
#include <string>
#include <string_view>

namespace flk::logic {

// The federal check identifiers a rule table row raises, separated by blanks
// ("003K.00.0150 003K.00.0160"); empty for a row that names none.
using CheckIds = std::string_view;

// The federal check identifiers a rule set raises, gathered from the rows of its rule tables.
class RaisedChecks {
 public:
  void add(CheckIds ids);
  // Adds the identifiers of every row of a rule table (rows carry them in their field checks).
  template <class Rows>
  void addTable(const Rows& rows) {
    for (const auto& row : rows) {
      add(row.checks);
    }
  }
  void merge(const RaisedChecks& other);

  bool contains(std::string_view id) const { return ids_.contains(id); }
  // Every identifier once, in text order.
  const std::set<std::string, std::less<>>& ids() const { return ids_; }

 private:
  std::set<std::string, std::less<>> ids_;
};

// The identifiers of the shared element and block rule tables.
RaisedChecks sharedRuleChecks();

}  // namespace flk::logic
