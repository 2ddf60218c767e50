#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace flk::protocol {

// The protocol's name for an archive name: the first "H", then the first "Z", the first "W" and
// the first "Q" each become "F" ("HM010001T01_2401" gives "FM010001T01_2401").
std::string ProtocolName(std::string_view archiveName);

// Where the protocol archive of a registry archive goes: beside the registry archive, named after
// the protocol with the extension ".OMS". When the protocol name is the archive name itself (names
// that hold none of the four letters), the suffix "_FLK" keeps the registry archive from being
// replaced.
std::filesystem::path protocolArchivePath(const std::filesystem::path& registryArchivePath,
                                          std::string_view archiveName);

}  // namespace flk::protocol
