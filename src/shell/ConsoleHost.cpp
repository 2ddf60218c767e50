/*
 * Prints the host's text to the two streams; std::endl flushes each line, so output appears at
 * once.
 */
#include "shell/ConsoleHost.h"

#include <ostream>

namespace flk::shell {

void ConsoleHost::consoleLine(std::string_view text) {
  out_ << text << std::endl;
}

void ConsoleHost::showMessage(std::string_view caption, std::string_view text) {
  if (!caption.empty()) {
    err_ << caption << ": ";
  }
  err_ << text << std::endl;
}

}  // namespace flk::shell
