/*
 * Stores progress, status, messages and questions for later inspection; texts are joined with "|",
 * so panel 0 with "Ready" becomes "0|Ready".
 */
#include "shell/RecordingHost.h"

namespace flk::shell {

void RecordingHost::progress(int position, int maximum) {
  lastPosition = position;
  lastMaximum = maximum;
}

void RecordingHost::statusText(int panel, std::string_view text) {
  status.push_back(std::to_string(panel) + "|" + std::string(text));
}

void RecordingHost::showMessage(std::string_view caption, std::string_view text) {
  messages.push_back(std::string(caption) + "|" + std::string(text));
}

// Returns the preset answer, which stays the same for every question until changed.
bool RecordingHost::askYesNo(std::string_view caption, std::string_view text) {
  questions.push_back(std::string(caption) + "|" + std::string(text));
  return answer;
}

}  // namespace flk::shell
