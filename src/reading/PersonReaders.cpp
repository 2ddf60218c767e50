/*
 * Turns the PERS elements of personal-data and staff files into rows of tblL and tblV while
 * checking them. A file loop skips the header, appends a row, keeps its index in currentPerson_
 * while the block reader checks the elements, and drops the index afterwards. The session's
 * current node and position counters move along with the element being read. Cancelling does not
 * break a loop over a whole document: the remaining elements are passed over without being read.
 */
#include "reading/FormatReading.h"
#include "reading/ReadingText.h"

namespace flk::reading {

bool FormatReading::readPersonalFile(const xml::Document& document,
                                     const xml::RecordFile* records) {
  followHeader(document);
  const xml::Node root = xml::rootElement(document);
  const std::size_t count =
      records != nullptr ? records->rootChildCount() : xml::containerCount(root);
  session_.state().position.record.reset();
  int position = 0;
  const auto readChild = [&](xml::Node child) {
    // The counter runs on from the head document into the separate records, so one element of the
    // whole file is skipped as the header, not one per record.
    if (position++ == 0 || session_.cancelled()) {
      return;  // the header, or the run was cancelled
    }
    ++session_.state().position.line;
    // The position was already raised above, so a count of 4 gives progress 1 of 3 up to 3 of 3.
    session_.host().progress(position - 1, static_cast<int>(count) - 1);
    session_.host().processEvents();
    session_.state().position.record = session_.state().position.record.value_or(0) + 1;
    session_.SetCurrentNode(child);
    if (std::string_view(child.name()) == "PERS") {
      // The row is appended before the block is looked at, so an empty PERS leaves a row too.
      currentPerson_ = session_.state().tblL.appendRow();
      readLPers(child);
      currentPerson_.reset();
    } else {
      report(std::string(kUnknownElement) + child.name(), JournalCode::Structure);
    }
  };
  forEachElement(root, readChild);
  if (records == nullptr) {
    return true;
  }
  return records->forEachRecord([&](const xml::Document& record) {
    readChild(xml::rootElement(record).first_child());
    // The record's document goes away after its turn.
    session_.SetCurrentNode({});
    return !session_.cancelled();
  });
}

void FormatReading::readStaffFile(const xml::Document& document) {
  followHeader(document);
  const xml::Node root = xml::rootElement(document);
  const std::size_t count = xml::containerCount(root);
  ++session_.state().position.line;
  session_.state().position.record.reset();
  int position = 0;
  forEachElement(root, [&](xml::Node child) {
    if (position++ == 0 || session_.cancelled()) {
      return;
    }
    session_.host().progress(position - 1, static_cast<int>(count) - 1);
    session_.host().processEvents();
    session_.state().position.record = session_.state().position.record.value_or(0) + 1;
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
  // The block becomes current again before checkFLDREC, whose findings concern the block as a
  // whole and not its last child.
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
  // The lists are read in a second pass, after the table of the person's own block has been
  // checked, so their findings follow those of the person.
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
