#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "nsi/NsiPak.h"
#include "xml/Xml.h"

// What the rule tests share: reference books made of a few codes, and a small registry document
// loaded from text and changed by paths before a rule or a whole check runs over it.
namespace flk::fixture {

// A book whose codes are valid at every date.
inline nsi::TNsi makeBook(const std::string& name, std::initializer_list<const char*> codes) {
  nsi::TNsi book(name);
  for (const char* code : codes) {
    nsi::TNsiRecord entry;
    nsi::AddPeriod(entry, std::nullopt, std::nullopt);
    book.addEntry(code, std::move(entry));
  }
  return book;
}

// One planted change of a document: a new text, or removal when the text is kRemove. A path
// ending in "+NAME" appends a child NAME with the text to the element before it.
struct Edit {
  std::string path;
  std::string text;
};
inline const std::string kRemove = "\x01";

class DocumentFixture : public testing::Test {
 protected:
  void load(const std::string& text) {
    auto loaded = xml::loadDocumentFromText(text);
    ASSERT_TRUE(loaded.document) << loaded.error;
    document_ = std::move(loaded.document);
  }
  xml::Node at(const std::string& path) const {
    return xml::rootElement(*document_).first_element_by_path(path.c_str());
  }
  void setText(const std::string& path, const std::string& text) {
    const xml::Node node = at(path);
    ASSERT_TRUE(node) << path;
    xml::setText(node, text);
  }
  void remove(const std::string& path) {
    const xml::Node node = at(path);
    ASSERT_TRUE(node) << path;
    node.parent().remove_child(node);
  }
  void apply(const Edit& edit) {
    const auto plus = edit.path.find("/+");
    if (plus != std::string::npos) {
      const xml::Node parent = at(edit.path.substr(0, plus));
      ASSERT_TRUE(parent) << edit.path;
      xml::setText(xml::addChild(parent, edit.path.substr(plus + 2)), edit.text);
    } else if (edit.text == kRemove) {
      remove(edit.path);
    } else {
      setText(edit.path, edit.text);
    }
  }

  std::unique_ptr<xml::Document> document_;
};

}  // namespace flk::fixture
