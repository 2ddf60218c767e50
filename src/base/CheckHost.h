#pragma once

#include <string_view>

#include "base/JournalRow.h"

namespace flk::base {

// What the engine needs from its face (console, window, tests). Every call comes from the thread
// that runs the check.
class CheckHost {
 public:
  virtual ~CheckHost() = default;

  // A line of console output (only called in console mode).
  virtual void consoleLine(std::string_view text) = 0;
  // A line of the run's log.
  virtual void logLine(std::string_view text) = 0;
  virtual void journalRowAdded(const JournalRow& row) = 0;
  virtual void journalCleared() = 0;
  virtual void progress(int position, int maximum) = 0;
  // Status bar panel (0: elapsed time, 1: speed, 2: outcome).
  virtual void statusText(int panel, std::string_view text) = 0;
  // A message box: in console mode a line on standard error, caption first.
  virtual void showMessage(std::string_view caption, std::string_view text) = 0;
  virtual bool askYesNo(std::string_view caption, std::string_view text) = 0;
  // Lets the face do pending work (keep a window live); called between records.
  virtual void processEvents() = 0;

  // What only a window shows; other faces ignore it.
  // Files of the archive read so far, of the files found.
  virtual void fileProgress(int /*filesRead*/, int /*fileCount*/) {}
  // The archive is being unpacked (true) or is done (false).
  virtual void unpacking(bool /*busy*/) {}
  // A run without findings offers the printed protocol: the create-report button appears.
  virtual void createReportOffered() {}
};

}  // namespace flk::base
