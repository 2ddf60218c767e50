#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CheckFixture.h"

namespace flk::zorn200::test::edited {

// One change of the valid registry: a new text, an element appended to its parent (with its
// text), an element removed, or a copy of an element appended beside it.
struct Edit {
  enum class Op { Set, Add, Remove, Copy };
  Op op;
  std::string path;
  std::string text;
};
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

// A row a rule must write: the element it is attributed to, its code, check identifier and text.
struct Expected {
  std::string element;
  int code;
  std::string codest;
  std::string text;
};

// A planted fault with the rows it gives, and its valid neighbour, which gives none of them.
struct RuleCase {
  std::string name;
  std::vector<Edit> fault;
  std::vector<Expected> rows;
  std::vector<Edit> neighbour;
  std::string fileName = "HM090001T09_24051";
};

inline std::ostream& operator<<(std::ostream& out, const RuleCase& c) {
  return out << c.name;
}

class EditedRegistryTest : public CheckFixture, public testing::WithParamInterface<RuleCase> {
 protected:
  void apply(const std::vector<Edit>& edits) {
    for (const Edit& edit : edits) {
      const auto slash = edit.path.rfind('/');
      switch (edit.op) {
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
  }

  // The rows whose texts are among the case's texts.
  std::vector<Expected> rowsOfCase(const RuleCase& c) const {
    std::vector<Expected> found;
    for (const Row& row : journal_.rows) {
      for (const Expected& wanted : c.rows) {
        if (row.text == wanted.text) {
          found.push_back({row.element, row.code, row.codest, row.text});
          break;
        }
      }
    }
    return found;
  }

  void checkCase(const std::vector<Edit>& edits) {
    load(validRegistry());
    apply(edits);
    if (GetParam().fileName != "HM090001T09_24051") {
      setText("ZGLV/FILENAME", GetParam().fileName);
    }
    check(GetParam().fileName);
  }
};

inline bool operator==(const Expected& a, const Expected& b) {
  return a.element == b.element && a.code == b.code && a.codest == b.codest && a.text == b.text;
}
inline std::ostream& operator<<(std::ostream& out, const Expected& e) {
  return out << e.element << " " << e.code << " [" << e.codest << "] " << e.text;
}

inline std::string caseName(const testing::TestParamInfo<RuleCase>& info) {
  return info.param.name;
}

}  // namespace flk::zorn200::test::edited
