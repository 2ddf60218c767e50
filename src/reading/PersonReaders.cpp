#include "reading/FormatReading.h"
#include "reading/ReadingText.h"

namespace flk::reading {

void FormatReading::readPersonalFile(const xml::Document& document) {
  followHeader(document);
  const xml::Node root = xml::rootElement(document);
  const std::size_t count = xml::containerCount(root);
  session_.state().position.record = 0;
  int position = 0;
  forEachElement(root, [&](xml::Node child) {
    if (position++ == 0 || session_.cancelled()) {
      return;  // the header, or the run was cancelled
    }
    ++session_.state().position.line;
    session_.host().progress(position - 1, static_cast<int>(count) - 1);
    session_.host().processEvents();
    ++session_.state().position.record;
    session_.SetCurrentNode(child);
    if (std::string_view(child.name()) == "PERS") {
      currentPerson_ = session_.state().tblL.appendRow();
      readLPers(child);
      currentPerson_.reset();
    } else {
      report(std::string(kUnknownElement) + child.name(), JournalCode::Structure);
    }
  });
}

void FormatReading::readStaffFile(const xml::Document& document) {
  followHeader(document);
  const xml::Node root = xml::rootElement(document);
  const std::size_t count = xml::containerCount(root);
  ++session_.state().position.line;
  session_.state().position.record = 0;
  int position = 0;
  forEachElement(root, [&](xml::Node child) {
    if (position++ == 0 || session_.cancelled()) {
      return;
    }
    session_.host().progress(position - 1, static_cast<int>(count) - 1);
    session_.host().processEvents();
    ++session_.state().position.record;
    ++session_.state().position.line;
    session_.SetCurrentNode(child);
    if (std::string_view(child.name()) == "PERS") {
      currentPerson_ = session_.state().tblV.appendRow();
      readVPers(child);
      currentPerson_.reset();
    } else {
      report(std::string(kUnknownElement) + child.name(), JournalCode::Structure);
    }
  });
}

void FormatReading::readLPers(xml::Node node) {
  if (reportEmptyBlock(node)) {
    return;
  }
  BlockFormatTable& table = beginTable(BlockKind::PersonalPERS);
  forEachElement(node, [&](xml::Node child) { checkElement(child, table); });
  ++session_.state().position.line;
  session_.SetCurrentNode(node);
  checkFLDREC(table);
}

void FormatReading::readVPers(xml::Node node) {
  if (reportEmptyBlock(node)) {
    return;
  }
  BlockFormatTable& table = beginTable(BlockKind::StaffPERS);
  forEachElement(node, [&](xml::Node child) { checkElement(child, table); });
  ++session_.state().position.line;
  session_.SetCurrentNode(node);
  checkFLDREC(table);
  forEachElement(node, [&](xml::Node child) {
    if (std::string_view(child.name()) == "DOLGNOST_LIST") {
      session_.SetCurrentNode(child);
      readDolgnost_list(child);
    }
  });
}

void FormatReading::readDolgnost_list(xml::Node node) {
  if (reportEmptyBlock(node)) {
    return;
  }
  BlockFormatTable& table = beginTable(BlockKind::DOLGNOST_LIST);
  forEachElement(node, [&](xml::Node child) { checkElement(child, table); });
  ++session_.state().position.line;
  session_.SetCurrentNode(node);
  checkFLDREC(table);
}

}  // namespace flk::reading
