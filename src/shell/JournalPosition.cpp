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

void CheckSession::writeLog(const std::string& text, int OSHIB, const LogicalControl* AFlk,
                            const std::string& ACodest) {
  consoleLine(text);

  std::string serviceNumber;
  for (xml::Node node = FCurrentNode; node && node.parent(); node = node.parent()) {
    const std::string_view nodeName = node.name();
    if (nodeName == "ZAP") {
      const auto number = childInteger(node, "N_ZAP");
      if (!number) {
        break;
      }
      CurrentN_ZAP = *number;
    } else if (nodeName == "Z_SL") {
      const auto number = childInteger(node, "IDCASE");
      if (!number) {
        break;
      }
      IDCASE = *number;
    } else if (nodeName == "USL") {
      serviceNumber = xml::readString(node, "IDSERV");
    }
  }

  JournalRow& row = journal_.append();
  row.colN = std::to_string(journal_.size());
  row.colCOMMENT = text;
  if (AFlk == nullptr || !AFlk->isPersonalDataFile()) {
    row.colVALUE = std::to_string(CurrentN_ZAP);
    row.colNUMUSL = AFlk != nullptr ? serviceNumber : std::to_string(NUMUSL);
    row.colIDCASE = std::to_string(IDCASE);
  }
  row.colOSHIB = ACodest.empty() ? std::to_string(OSHIB) : ACodest;
  row.colLine = xmline;
  if (FCurrentNode) {
    if (std::string_view(FCurrentNode.name()) == "NPOLIS") {
      row.colLine = xmline - 5;
    }
    const xml::Node parent = FCurrentNode.parent();
    if (std::string_view(parent.name()) == "SLUCH") {
      row.colLine = xmLineBeforUsl;
    }
    row.colBLNAME = parent.name();
    row.colFILENAME = CurrentFile;
    row.colELNAME = FCurrentNode.name();
    row.colVALFIELD = xml::text(FCurrentNode);
  }
  host_.journalRowAdded(row);
}

}  // namespace flk::shell
