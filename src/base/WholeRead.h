#pragma once

#include <cstdint>
#include <filesystem>

#include "xml/Xml.h"

namespace flk::base {

// Most bytes of a registry file that is read whole into memory: its document takes several times
// the file's size, so a larger file is refused instead of exhausting memory. Files read record by
// record have no such bound.
inline constexpr std::uintmax_t kMaxWholeReadBytes = 1ULL * 1024 * 1024 * 1024;

// Loads the file as one document, or refuses it (no document, the reason) when it is larger than
// the limit.
xml::LoadResult loadWhole(const std::filesystem::path& path, std::uintmax_t limit);

}  // namespace flk::base
