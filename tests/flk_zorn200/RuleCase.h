#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "CheckFixture.h"

namespace flk::zorn200::test {

// One expected journal row: the element it is attributed to, its text, code and check identifier.
struct Expected {
  std::string element;
  std::string text;
  int code = 904;
  std::string codest{};
  bool operator==(const Expected&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Expected& row) {
  return out << row.element << " [" << row.code << " " << row.codest << "] " << row.text;
}

// A fault planted in the valid registry by replacing pieces of its text, and the rows it gives.
struct RuleCase {
  std::string name;
  std::vector<std::pair<std::string, std::string>> edits;  // text to find, its replacement
  std::vector<Expected> rows;
  std::string fileName = "HM090001T09_24051";
  std::string birthDate{};  // of the record's patient, when the case needs one
};

inline void PrintTo(const RuleCase& ruleCase, std::ostream* out) {
  *out << ruleCase.name;
}

// Runs the check of a registry edited as a case says and compares every row it writes.
class RuleCaseTest : public CheckFixture, public testing::WithParamInterface<RuleCase> {
 protected:
  // A person of the personal-data file for the record's patient: birth date and sex.
  void addPatient(const std::string& birthDate, const std::string& sex) {
    table_.append({{"ID", "1"},
                   {"FAM", "ИВАНОВА"},
                   {"IM", "МАРИЯ"},
                   {"OT", "ИВАНОВНА"},
                   {"DR", birthDate},
                   {"W", sex}});
    persons_ = &table_;
  }

  void runCase() {
    std::string text = validRegistry();
    for (const auto& [from, to] : GetParam().edits) {
      const auto at = text.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    }
    // The case of a child carries the child sign, which the case rules demand.
    if (GetParam().birthDate > kChildBornAfter) {
      const auto det = text.find("<DET>0</DET>");
      ASSERT_NE(det, std::string::npos);
      text.replace(det, 12, "<DET>1</DET>");
    }
    load(text);
    check(GetParam().fileName);
    std::vector<Expected> rows;
    for (const Row& row : journal_.rows) {
      rows.push_back({row.element, row.text, row.code, row.codest});
    }
    EXPECT_EQ(rows, GetParam().rows);
  }

  logic::PersonalTable table_;
};

inline std::string caseName(const testing::TestParamInfo<RuleCase>& info) {
  return info.param.name;
}

}  // namespace flk::zorn200::test
