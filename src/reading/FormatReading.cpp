#include "reading/FormatReading.h"

#include <cctype>
#include <exception>

#include "reading/ReadingText.h"

namespace flk::reading {

using shell::TReesterFlag;

FormatReading::FormatReading(shell::CheckSession& session, const nsi::ReferenceData& references)
    : session_(session), references_(references) {}

int FormatReading::periodKey() const {
  return dateKey(session_.FReestrPeriod);
}

FormatContext FormatReading::formatContext() const {
  FormatContext context;
  context.period = periodKey();
  context.version3 = session_.FIsVer3;
  context.zArchive = !session_.ArchiveName.empty() &&
                     std::toupper(static_cast<unsigned char>(session_.ArchiveName.front())) == 'Z';
  context.pdfFile = session_.FReesterFlags.contains(TReesterFlag::rfPDF);
  context.dispFile = session_.FReesterFlags.contains(TReesterFlag::rfDisp);
  context.fromSmo = session_.F_From_SMO;
  return context;
}

BlockFormatTable& FormatReading::beginTable(BlockKind kind) {
  BlockFormatTable& table = tables_[static_cast<std::size_t>(kind)];
  table.begin(blockFormatRows(kind), formatContext());
  return table;
}

bool FormatReading::reportEmptyBlock(xml::Node node) {
  if (hasElements(node)) {
    return false;
  }
  report(std::string(kNoElements), 901);
  return true;
}

void FormatReading::checkElement(xml::Node child, BlockFormatTable& table) {
  ++session_.xmline;
  session_.SetCurrentNode(child);
  chekValue(child.name(), child.text().get(), table);
}

BlockFormatTable* FormatReading::walkBlock(xml::Node node, BlockKind kind,
                                           std::span<const NestedReader> nested) {
  if (reportEmptyBlock(node)) {
    return nullptr;
  }
  BlockFormatTable& table = beginTable(kind);
  forEachElement(node, [&](xml::Node child) {
    ++session_.xmline;
    session_.SetCurrentNode(child);
    const std::string name = child.name();
    for (const NestedReader& reader : nested) {
      if (reader.name == name) {
        (this->*reader.read)(child);
        session_.SetCurrentNode(child);
        break;
      }
    }
    chekValue(name, child.text().get(), table);
  });
  return &table;
}

void FormatReading::chekValue(const std::string& nodNam, const std::string& nodVal,
                              BlockFormatTable& classif) {
  BlockFormatTable::Row* row = classif.find(nodNam);
  if (row == nullptr) {
    report(std::string(kUnknownElement) + nodNam, 901);
    return;
  }
  try {
    runTypeCheck(nodNam, nodVal, *row->format);
  } catch (const std::exception&) {
    report(std::string(kWrongFormat) + nodNam, 903);
    return;
  }
  ++row->FINDED;
  try {
    captureElement(nodNam, nodVal);
  } catch (const std::exception&) {
    report(std::string(kWrongFormat) + nodNam, 903);
  }
}

void FormatReading::checkFLDREC(const BlockFormatTable& classif) {
  for (const BlockFormatTable::Row& row : classif.rows()) {
    if (!row.FLDREC) {
      continue;
    }
    const std::string name(row.format->NAME);
    if (row.FINDED < 1) {
      report("Отсутствует обязательное поле " + name, 9010);
    } else if (!row.format->MULT && row.FINDED > 1) {
      report("Элемент  " + name + " найден в блоке несколько раз", 9010);
    }
  }
}

bool FormatReading::personalFile() const {
  return !session_.CurrentFile.empty() && session_.CurrentFile.front() == 'L';
}

bool FormatReading::mainFileCapture() const {
  if (session_.CurrentFile.empty()) {
    return false;
  }
  const char first = session_.CurrentFile.front();
  return first == 'H' || first == 'Q' || first == 'W' || first == 'Z';
}

bool FormatReading::archiveHasT() const {
  return session_.ArchiveName.find('T') != std::string::npos;
}

}  // namespace flk::reading
