#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "CheckFixture.h"

// Rule tests as tables of cases: a fault planted in the valid registry, the rows it gives, and a
// valid neighbour that gives none of them.
namespace flk::zorn200::test {

// One change of the valid registry: a piece of its text replaced before it is read, or, on the
// read document, a new text, an element appended to its parent (with its text), an element
// removed, a copy of an element appended beside it, or the record's patient born on another day.
struct Edit {
  enum class Op { Replace, Set, Add, Remove, Copy, Patient };
  Op op;
  std::string path;  // the text to find, for Replace
  std::string text;
};
inline Edit replace(std::string from, std::string to) {
  return {Edit::Op::Replace, std::move(from), std::move(to)};
}
inline Edit set(std::string path, std::string text) {
  return {Edit::Op::Set, std::move(path), std::move(text)};
}
inline Edit add(std::string path, std::string text) {
  return {Edit::Op::Add, std::move(path), std::move(text)};
}
inline Edit drop(std::string path) {
  return {Edit::Op::Remove, std::move(path), {}};
}
inline Edit copy(std::string path) {
  return {Edit::Op::Copy, std::move(path), {}};
}
inline Edit born(std::string birthDate, std::string sex = "1") {
  return {Edit::Op::Patient, std::move(sex), std::move(birthDate)};
}

// A row a rule must write: the element it is attributed to, its code, check identifier and text.
struct Expected {
  std::string element;
  int code = 904;
  std::string codest;
  std::string text;
  bool operator==(const Expected&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Expected& e) {
  return out << e.element << " " << e.code << " [" << e.codest << "] " << e.text;
}

// A planted fault with every row its check writes, and its valid neighbour, which gives none of
// them. The record's patient is the valid registry's unless the case gives a birth date; the
// registry is the valid registry of medical care unless the case names another.
struct RuleCase {
  std::string name;
  std::vector<Edit> fault;
  std::vector<Expected> rows;
  std::vector<Edit> neighbour{};
  std::string fileName = "HM090001T09_24051";
  std::string birthDate{};
  std::string sex = "1";
  std::string (*registry)() = validRegistry;
  // The edits also break other rules, whose rows are left out of the comparison.
  bool amongOthers = false;
};

inline std::vector<RuleCase> amongOtherRows(std::vector<RuleCase> cases) {
  for (RuleCase& c : cases) {
    c.amongOthers = true;
  }
  return cases;
}

inline std::ostream& operator<<(std::ostream& out, const RuleCase& c) {
  return out << c.name;
}

class RuleCaseTest : public CheckFixture, public testing::WithParamInterface<RuleCase> {
 protected:
  // Runs the check of the valid registry changed by the edits.
  void checkCase(const std::vector<Edit>& edits) {
    std::string text = GetParam().registry();
    for (const Edit& edit : edits) {
      if (edit.op == Edit::Op::Replace) {
        const auto at = text.find(edit.path);
        ASSERT_NE(at, std::string::npos) << edit.path;
        text.replace(at, edit.path.size(), edit.text);
      }
    }
    load(text);
    for (const Edit& edit : edits) {
      apply(edit);
    }
    const RuleCase& c = GetParam();
    if (!c.birthDate.empty()) {
      addPatient(c.birthDate, c.sex);
    }
    if (c.fileName != "HM090001T09_24051") {
      setText("ZGLV/FILENAME", c.fileName);
    }
    check(c.fileName);
  }

  std::vector<Expected> allRows() const {
    std::vector<Expected> found;
    for (const Row& row : journal_.rows) {
      found.push_back({row.element, row.code, row.codest, row.text});
    }
    return found;
  }

  // The rows whose texts are among the case's texts.
  std::vector<Expected> rowsOfCase() const {
    std::vector<Expected> found;
    for (const Expected& row : allRows()) {
      for (const Expected& wanted : GetParam().rows) {
        if (row.text == wanted.text) {
          found.push_back(row);
          break;
        }
      }
    }
    return found;
  }

 private:
  void apply(const Edit& edit) {
    const auto slash = edit.path.rfind('/');
    switch (edit.op) {
      case Edit::Op::Replace:
        break;
      case Edit::Op::Patient:
        addPatient(edit.text, edit.path);
        break;
      case Edit::Op::Set:
        setText(edit.path, edit.text);
        break;
      case Edit::Op::Add: {
        const xml::Node parent = at(edit.path.substr(0, slash));
        ASSERT_TRUE(parent) << edit.path;
        xml::setText(xml::addChild(parent, edit.path.substr(slash + 1)), edit.text);
        break;
      }
      case Edit::Op::Remove:
        remove(edit.path);
        break;
      case Edit::Op::Copy: {
        const xml::Node node = at(edit.path);
        ASSERT_TRUE(node) << edit.path;
        node.parent().insert_copy_after(node, node);
        break;
      }
    }
  }

  // The record's patient in the personal-data file; a child's case carries the child sign, which
  // the case rules demand.
  void addPatient(const std::string& birthDate, const std::string& sex) {
    patient_.append({{"ID", "1"},
                     {"FAM", "ИВАНОВА"},
                     {"IM", "МАРИЯ"},
                     {"OT", "ИВАНОВНА"},
                     {"DR", birthDate},
                     {"W", sex}});
    persons_ = &patient_;
    if (birthDate > kChildBornAfter && at("ZAP/Z_SL/SL/DET")) {
      setText("ZAP/Z_SL/SL/DET", "1");
    }
  }

  logic::PersonalTable patient_;
};

inline std::string caseName(const testing::TestParamInfo<RuleCase>& info) {
  return info.param.name;
}

}  // namespace flk::zorn200::test
