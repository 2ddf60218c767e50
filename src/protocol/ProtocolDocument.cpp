#include "protocol/ProtocolDocument.h"

#include <array>
#include <string>
#include <string_view>

#include "protocol/ProtocolName.h"

namespace flk::protocol {
namespace {

// When a child of PR is written.
enum class Presence {
  NotEmpty,  // the row's cell holds text
  MainFile,  // the row is about a main registry file (its file name begins with "H"), even empty
  Always,
};

struct ViolationElement {
  const char* element;
  std::string base::JournalRow::*column;
  Presence presence;
};

// Children of PR, in the order they are written.
constexpr std::array<ViolationElement, 8> kViolationElements = {{
    {"OSHIB", &base::JournalRow::colOSHIB, Presence::NotEmpty},
    {"FILENAME", &base::JournalRow::colFILENAME, Presence::NotEmpty},
    {"IM_POL", &base::JournalRow::colELNAME, Presence::NotEmpty},
    {"BASEL", &base::JournalRow::colBLNAME, Presence::NotEmpty},
    {"N_ZAP", &base::JournalRow::colVALUE, Presence::MainFile},
    {"IDCASE", &base::JournalRow::colIDCASE, Presence::MainFile},
    {"NUMUSL", &base::JournalRow::colNUMUSL, Presence::MainFile},
    {"COMMENT", &base::JournalRow::colCOMMENT, Presence::Always},
}};

// Control characters other than tab, line feed and carriage return cannot appear in an XML 1.0
// document, not even as character references; a message that quotes a broken registry value may
// carry one, and the protocol must stay readable, so each becomes "?".
std::string xmlText(std::string_view text) {
  std::string clean(text);
  for (char& c : clean) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      c = '?';
    }
  }
  return clean;
}

void setElement(xml::Node parent, const char* element, std::string_view text) {
  xml::setText(xml::addChild(parent, element), xmlText(text));
}

bool isMainFileRow(const base::JournalRow& row) {
  return row.colFILENAME.starts_with('H');
}

bool isWritten(const ViolationElement& element, const base::JournalRow& row) {
  switch (element.presence) {
    case Presence::NotEmpty:
      return !(row.*element.column).empty();
    case Presence::MainFile:
      return isMainFileRow(row);
    case Presence::Always:
      return true;
  }
  return false;
}

void addViolation(xml::Node root, const base::JournalRow& row) {
  const xml::Node violation = xml::addChild(root, "PR");
  for (const auto& element : kViolationElements) {
    if (isWritten(element, row)) {
      setElement(violation, element.element, row.*element.column);
    }
  }
}

}  // namespace

std::unique_ptr<xml::Document> buildProtocolDocument(const base::ErrorJournal& journal,
                                                     std::string_view archiveName) {
  auto document = xml::createDocument("FLK_P");
  const xml::Node root = xml::rootElement(*document);
  setElement(root, "FNAME", ProtocolName(archiveName));
  setElement(root, "FNAME_I", archiveName);
  for (const auto& row : journal.rows()) {
    addViolation(root, row);
  }
  return document;
}

}  // namespace flk::protocol
