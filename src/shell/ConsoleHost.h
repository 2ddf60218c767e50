#pragma once

#include <iosfwd>

#include "base/CheckHost.h"

namespace flk::shell {

// The console face: console lines on standard output, message boxes on standard error.
class ConsoleHost : public base::CheckHost {
 public:
  ConsoleHost(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  void consoleLine(std::string_view text) override;
  void logLine(std::string_view) override {}
  void journalRowAdded(const base::JournalRow&) override {}
  void journalCleared() override {}
  void progress(int, int) override {}
  void statusText(int, std::string_view) override {}
  void showMessage(std::string_view caption, std::string_view text) override;
  // Nobody can answer in a console: every question is declined.
  bool askYesNo(std::string_view, std::string_view) override { return false; }
  void processEvents() override {}

 private:
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace flk::shell
