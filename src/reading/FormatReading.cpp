/*
 * Provides the shared steps with which block readers check XML against format tables. A table is
 * started for the block kind, the children are walked, chekValue checks and counts each one, and
 * checkFLDREC finally judges the counts. The session's current node and line position move along
 * with the walk, so nested readers must have their effect on the current node undone.
 */
#include "reading/FormatReading.h"

#include <cctype>
#include <exception>

#include "reading/ReadingText.h"

namespace flk::reading {

using base::TReesterFlag;

FormatReading::FormatReading(base::RunContext& session, const nsi::ReferenceData& references)
    : session_(session), references_(references) {}

int FormatReading::periodKey() const {
  return dateKey(account_.reestrPeriod);
}

FormatContext FormatReading::formatContext() const {
  FormatContext context;
  context.period = periodKey();
  context.version3 = account_.isVer3;
  context.zArchive =
      !session_.state().archiveName.empty() &&
      std::toupper(static_cast<unsigned char>(session_.state().archiveName.front())) == 'Z';
  // These flags, the archive name and the period must be settled before a table is started,
  // because beginTable passes this context along at that moment.
  context.pdfFile = session_.state().reesterFlags.contains(TReesterFlag::rfPDF);
  context.dispFile = session_.state().reesterFlags.contains(TReesterFlag::rfDisp);
  context.fromSmo = session_.state().fromSmo;
  return context;
}

// There is one table per block kind and it is restarted here, so a table obtained earlier for the
// same kind is overwritten. Finish checkFLDREC before the next block of that kind begins.
BlockFormatTable& FormatReading::beginTable(BlockKind kind) {
  BlockFormatTable& table = tables_[static_cast<std::size_t>(kind)];
  table.begin(blockFormatRows(kind), formatContext());
  return table;
}

bool FormatReading::reportEmptyBlock(xml::Node node) {
  if (hasElements(node)) {
    return false;
  }
  report(std::string(kNoElements), JournalCode::Structure);
  return true;
}

void FormatReading::checkElement(xml::Node child, BlockFormatTable& table) {
  ++session_.state().position.line;
  session_.SetCurrentNode(child);
  chekValue(child.name(), child.text().get(), table);
}

// Returns null for an empty block, after reporting it. Mandatory fields are not checked here; the
// caller does that with the returned table.
BlockFormatTable* FormatReading::walkBlock(xml::Node node, BlockKind kind,
                                           std::span<const NestedReader> nested) {
  if (reportEmptyBlock(node)) {
    return nullptr;
  }
  BlockFormatTable& table = beginTable(kind);
  forEachElement(node, [&](xml::Node child) {
    ++session_.state().position.line;
    session_.SetCurrentNode(child);
    const std::string name = child.name();
    for (const NestedReader& reader : nested) {
      if (reader.name == name) {
        (this->*reader.read)(child);
        // The nested reader has moved the current node into its own children, while chekValue
        // captures relative to this child.
        session_.SetCurrentNode(child);
        break;
      }
    }
    chekValue(name, child.text().get(), table);
  });
  return &table;
}

// An unknown name is a structure error. A failed type check leaves the element uncounted, so a
// mandatory field whose only value is malformed is also reported as missing; a failed capture
// comes after counting and has no such effect.
void FormatReading::chekValue(const std::string& nodNam, const std::string& nodVal,
                              BlockFormatTable& classif) {
  BlockFormatTable::Row* row = classif.find(nodNam);
  if (row == nullptr) {
    report(std::string(kUnknownElement) + nodNam, JournalCode::Structure);
    return;
  }
  try {
    runTypeCheck(nodNam, nodVal, *row->format);
  } catch (const std::exception&) {
    report(std::string(kWrongFormat) + nodNam, JournalCode::Format);
    return;
  }
  ++row->inded_;
  try {
    captureElement(nodNam, nodVal);
  } catch (const std::exception&) {
    report(std::string(kWrongFormat) + nodNam, JournalCode::Format);
  }
}

void FormatReading::checkFLDREC(const BlockFormatTable& classif) {
  for (const BlockFormatTable::Row& row : classif.rows()) {
    // Rows without ldrec_ skip both checks. For the others, a count of 0 is a missing field, and a
    // count of 2 is an error unless MULT is set.
    if (!row.ldrec_) {
      continue;
    }
    const std::string name(row.format->NAME);
    if (row.inded_ < 1) {
      report("Отсутствует обязательное поле " + name, JournalCode::ElementCount);
    } else if (!row.format->MULT && row.inded_ > 1) {
      report("Элемент  " + name + " найден в блоке несколько раз", JournalCode::ElementCount);
    }
  }
}

bool FormatReading::personalFile() const {
  return !session_.state().position.file.empty() && session_.state().position.file.front() == 'L';
}

bool FormatReading::mainFileCapture() const {
  if (session_.state().position.file.empty()) {
    return false;
  }
  const char first = session_.state().position.file.front();
  return first == 'H' || first == 'Q' || first == 'W' || first == 'Z';
}

// Matches a capital T at any position in the name.
bool FormatReading::archiveHasT() const {
  return session_.state().archiveName.find('T') != std::string::npos;
}

void FormatReading::followHeader(const xml::Document& document) {
  const xml::Node header = xml::nodeByName(xml::rootElement(document), "ZGLV");
  // Only the exact text "3.0" matches; formatContext later passes the result on as version3.
  account_.isVer3 = xml::readString(header, "VERSION") == "3.0";
}

}  // namespace flk::reading
