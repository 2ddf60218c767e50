#pragma once

#include <string>

#include "base/JournalCode.h"
#include "base/LogicalControl.h"
#include "xml/Xml.h"

namespace flk::zorn200 {

// Where a logical check's findings go: the run's journal, which takes the position of a row
// from its current node.
class FlkJournal {
 public:
  virtual ~FlkJournal() = default;
  virtual void SetCurrentNode(xml::Node node) = 0;
  virtual void writeLog(const std::string& text, base::JournalCode code,
                        const base::LogicalControl* control, const std::string& ruleCode) = 0;
  // Lets the face do pending work (keep a window live, take a cancel); called once per block.
  virtual void processMessages() {}
};

}  // namespace flk::zorn200
