#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RecordingFlk.h"
#include "flk/Dates.h"
#include "nsi/NsiPak.h"

namespace flk::logic::test {

inline nsi::TNsi bookOf(const std::string& name, std::initializer_list<const char*> codes) {
  nsi::TNsi book(name);
  for (const char* code : codes) {
    nsi::TNsiRecord entry;
    nsi::AddPeriod(entry, std::nullopt, std::nullopt);
    book.addEntry(code, std::move(entry));
  }
  return book;
}

// The books the oncology rules ask, with the codes the fixtures use.
inline std::unique_ptr<nsi::TNsiPak> oncologyBooks() {
  auto pak = std::make_unique<nsi::TNsiPak>();
  pak->setBook(bookOf("N007", {"1"}));
  pak->setBook(bookOf("N008", {"1"}));
  pak->setBook(bookOf("N010", {"1", "2"}));
  pak->setBook(bookOf("N011", {"1", "2", "4"}));
  pak->setBook(bookOf("T023", {"1,C50.1,N009", "1,C50.1,N012", "2,C43.1,N012"}));
  pak->setBook(bookOf("T024", {"1,1,N007", "1,1,N010", "2,1,N010", "4,2,N010"}));
  pak->setBook(bookOf("V024", {"sh0001", "sh9003", "mt001", "gem01"}));
  pak->setBook(bookOf("M002", {"C50.1", "C43.1"}));
  return pak;
}

// A recording logical control that reads the oncology books.
class OncologyFlk : public RecordingFlk {
 public:
  explicit OncologyFlk(nsi::TNsiPak* books) { nsiPak_ = books; }
};

// One planted change of a fixture: a new text, or removal when the text is kRemove. A path
// ending in "+NAME" appends a child NAME with the text to the element before it.
struct Edit {
  std::string path;
  std::string text;
};
inline const std::string kRemove = "\x01";

// A case of an oncology rule: the file kind and period, the planted changes, the element or block
// the rule is run for, and the rows expected (check identifier and exact text).
struct Expected {
  std::string codest;
  std::string text;
};

class OncoFixture : public testing::Test {
 protected:
  OncoFixture() : books_(oncologyBooks()), flk_(books_.get()) {
    flk_.SetCurrentDateTime(dateOf(2025, 8, 1));
    flk_.PatInfo().DR = dateOf(1970, 3, 1);
  }

  void load(const std::string& text, const std::vector<Edit>& edits) {
    auto loaded = xml::loadDocumentFromText(text);
    ASSERT_TRUE(loaded.document) << loaded.error;
    document_ = std::move(loaded.document);
    for (const Edit& edit : edits) {
      apply(edit);
    }
  }
  void apply(const Edit& edit) {
    const auto plus = edit.path.find("/+");
    if (plus != std::string::npos) {
      const xml::Node parent = at(edit.path.substr(0, plus));
      ASSERT_TRUE(parent) << edit.path;
      xml::setText(xml::addChild(parent, edit.path.substr(plus + 2)), edit.text);
      return;
    }
    const xml::Node node = at(edit.path);
    ASSERT_TRUE(node) << edit.path;
    if (edit.text == kRemove) {
      node.parent().remove_child(node);
    } else {
      xml::setText(node, edit.text);
    }
  }
  xml::Node at(const std::string& path) const {
    return xml::rootElement(*document_).first_element_by_path(path.c_str());
  }
  void setState(TReesterFlags flags, platform::DateTime period) {
    flk_.SetReesterFlags(flags);
    flk_.SetSchetPeriod(period);
  }
  std::vector<Expected> findings() const {
    std::vector<Expected> result;
    for (const Finding& finding : flk_.findings) {
      EXPECT_EQ(finding.code, "904") << finding.message;
      result.push_back({finding.codest, finding.message});
    }
    return result;
  }

  std::unique_ptr<nsi::TNsiPak> books_;
  OncologyFlk flk_;
  std::unique_ptr<xml::Document> document_;
};

inline bool operator==(const Expected& a, const Expected& b) {
  return a.codest == b.codest && a.text == b.text;
}
inline std::ostream& operator<<(std::ostream& out, const Expected& e) {
  return out << "[" << e.codest << "] " << e.text;
}

}  // namespace flk::logic::test
