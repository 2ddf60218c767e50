#pragma once

#include <filesystem>
#include <string>

#include "base/CheckHost.h"
#include "base/ErrorJournal.h"
#include "base/JournalCode.h"
#include "base/LogicalControl.h"
#include "base/RunState.h"
#include "xml/Xml.h"

namespace flk::base {

struct RunHooks;

// What the reference loading, the readers, the logical control and the protocols see of a check
// run: its face, its shared state, its journal and the node a finding is placed at.
class RunContext {
 public:
  virtual ~RunContext() = default;

  virtual CheckHost& host() = 0;
  virtual bool isConsole() const = 0;
  virtual const std::filesystem::path& programFolder() const = 0;
  // The folder of the reference books, only read.
  virtual const std::filesystem::path& referenceFolder() const = 0;
  // config.ini
  virtual const std::filesystem::path& settingsFile() const = 0;
  // This process's own unpacking folder.
  virtual const std::filesystem::path& tmpFolder() const = 0;
  virtual RunState& state() = 0;
  // The hooks the subsystems fill to take part in the run.
  virtual RunHooks& hooks() = 0;
  // True once the run was cancelled.
  virtual bool cancelled() const = 0;

  virtual const ErrorJournal& journal() const = 0;
  // Appends a finding placed at the current node. A logical check passes itself (its personal-
  // data findings carry no record) and may name its rule instead of the code.
  virtual void writeLog(const std::string& text, JournalCode code,
                        const LogicalControl* control = nullptr,
                        const std::string& ruleCode = {}) = 0;
  virtual void SetCurrentNode(xml::Node node) = 0;
  virtual xml::Node CurrentNode() const = 0;
  // The logical-control object a cancel must reach while it lives; null when it is gone.
  virtual void setLogicalControl(LogicalControl* control) = 0;
};

}  // namespace flk::base
