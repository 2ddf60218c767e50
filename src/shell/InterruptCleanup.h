#pragma once

#include <filesystem>

namespace flk::shell {

// Removes the folder when the process is asked to end by SIGINT or SIGTERM, then ends it with
// the usual status of that signal (128 + its number). The unpacked registry holds personal data
// and must not wait for the next start to be removed. Call before any other thread starts: the
// signals are taken from every thread and handled on a thread of their own.
void removeOnInterrupt(const std::filesystem::path& folder);

}  // namespace flk::shell
