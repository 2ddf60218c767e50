#include <cerrno>
#include <cstdlib>
#include <limits>
#include <optional>

#include "shell/CheckSession.h"

namespace flk::shell {
namespace {

// Integer value of a child element: 0 when the child is missing, none when its text is not a
// number or does not fit (which ends the position walk).
std::optional<int> childInteger(xml::Node node, const char* childName) {
  const xml::Node child = xml::nodeByName(node, childName);
  if (!child) {
    return 0;
  }
  const char* text = child.text().get();
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno == ERANGE || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

}  // namespace

void CheckSession::writeLog(const std::string& text, base::JournalCode code,
                            const base::LogicalControl* control, const std::string& ruleCode) {
  // A rule may have put a whole element's text into its message; every output shows the same cut.
  const std::string message = base::cappedMessage(text);
  consoleLine(message);

  std::string serviceNumber;
  bool inRecord = false;
  for (xml::Node node = currentNode_; node && node.parent(); node = node.parent()) {
    const std::string_view nodeName = node.name();
    if (nodeName == "ZAP") {
      inRecord = true;
      const auto number = childInteger(node, "N_ZAP");
      if (!number) {
        break;
      }
      state_.position.record = *number;
    } else if (nodeName == "Z_SL") {
      const auto number = childInteger(node, "IDCASE");
      if (!number) {
        break;
      }
      state_.position.caseId = *number;
    } else if (nodeName == "USL") {
      serviceNumber = xml::readString(node, "IDSERV");
    }
  }

  base::JournalRow& row = journal_.append();
  row.colN = std::to_string(journal_.size());
  row.colCOMMENT = message;
  // A logical-control row belongs to the record its node lies in, any other row to the record
  // the reading is in. Rows of no record (the header, the account and its totals, the archive and
  // its file list) carry no record, case or service, so that nobody reading the protocol back
  // takes them for a fault of some record.
  const bool recordCurrent = control != nullptr ? inRecord : state_.position.record.has_value();
  if ((control == nullptr || !control->isPersonalDataFile()) && recordCurrent) {
    row.colVALUE = std::to_string(state_.position.record.value_or(0));
    row.colNUMUSL = control != nullptr ? base::cappedCell(serviceNumber)
                                       : std::to_string(state_.position.service);
    row.colIDCASE = std::to_string(state_.position.caseId);
  }
  row.colOSHIB = ruleCode.empty() ? base::journalCodeText(code) : ruleCode;
  row.colLine = state_.position.line;
  if (currentNode_) {
    if (std::string_view(currentNode_.name()) == "NPOLIS") {
      row.colLine = state_.position.line - 5;
    }
    const xml::Node parent = currentNode_.parent();
    if (std::string_view(parent.name()) == "SLUCH") {
      row.colLine = state_.position.lineBeforeService;
    }
    row.colBLNAME = base::cappedCell(parent.name());
    row.colFILENAME = base::cappedCell(state_.position.file);
    row.colELNAME = base::cappedCell(currentNode_.name());
    row.colVALFIELD = base::echoedValue(currentNode_.text().get());
  }
  host_.journalRowAdded(row);
}

}  // namespace flk::shell
