/*
 * Keeps what the session tells its host in public fields that a test can read afterwards. Calls
 * append to their list in order, except that progress overwrites the last pair and journalCleared
 * empties the rows.
 */
#pragma once

#include <string>
#include <vector>

#include "base/CheckHost.h"

namespace flk::shell {

// A host that remembers everything it is told, for tests.
class RecordingHost : public base::CheckHost {
 public:
  void consoleLine(std::string_view text) override { console.emplace_back(text); }
  void logLine(std::string_view text) override { log.emplace_back(text); }
  void journalRowAdded(const base::JournalRow& row) override { rows.push_back(row); }
  // The session clears and resends its rows when it falls back to a whole read, so the list must
  // follow.
  void journalCleared() override { rows.clear(); }
  void progress(int position, int maximum) override;
  void statusText(int panel, std::string_view text) override;
  void showMessage(std::string_view caption, std::string_view text) override;
  bool askYesNo(std::string_view caption, std::string_view text) override;
  void processEvents() override { ++eventRounds; }

  std::vector<std::string> console;
  std::vector<std::string> log;
  std::vector<base::JournalRow> rows;
  std::vector<std::string> messages;   // "caption|text"
  std::vector<std::string> questions;  // "caption|text"
  std::vector<std::string> status;     // "panel|text"
  // Set before the run to have questions accepted; by default they are declined, as in the
  // console.
  bool answer = false;
  int lastPosition = 0;
  int lastMaximum = 0;
  int eventRounds = 0;
};

}  // namespace flk::shell
