#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace flk::shell {

// The name (without folder and extension) of a registry archive.
bool isValidArchiveName(std::string_view archiveName);
// The kind of registry a valid archive name gives: the letters before the sender's letter ("H",
// "C", "DP"); none for a name that fails the check.
std::optional<std::string> archiveKind(std::string_view archiveName);
// The archive comes from an insurer (kinds H, Z, Q, W with sender type S).
bool isInsurerArchiveName(std::string_view archiveName);

}  // namespace flk::shell
