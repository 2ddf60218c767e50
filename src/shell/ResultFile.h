#pragma once

#include <filesystem>
#include <functional>

namespace flk::shell {

// Writes a result file under a temporary name in its folder and renames it into place once it is
// whole, so a kill or a full disk never leaves a cut result nor destroys the previous one. The
// temporary file is removed when the writer fails. True when the result is in place.
bool replaceResultFile(const std::filesystem::path& target,
                       const std::function<bool(const std::filesystem::path&)>& write);

// Writes the result as replaceResultFile does; once it is in place, a result of the other kind
// left for the same archive (a certificate beside a new journal, or the reverse) is removed, so
// that the folder never holds two verdicts on one archive.
bool replaceResultOfKind(const std::filesystem::path& target,
                         const std::filesystem::path& otherKind,
                         const std::function<bool(const std::filesystem::path&)>& write);

}  // namespace flk::shell
