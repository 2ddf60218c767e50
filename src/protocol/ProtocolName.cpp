/*
 * Derives the protocol's name from the archive's name and, from that, the path of the protocol
 * archive. Both work on the name without extension; the extension is added last.
 */
#include "protocol/ProtocolName.h"

#include <array>

#include "platform/TextEncoding.h"

namespace flk::protocol {
namespace {

// Letters of the registry kinds that become "F" in the protocol name, in the order they are
// replaced.
constexpr std::array<char, 4> kRegistryKindLetters = {'H', 'Z', 'W', 'Q'};
constexpr char kProtocolLetter = 'F';
constexpr std::string_view kProtocolArchiveExtension = ".OMS";
constexpr std::string_view kSameNameSuffix = "_FLK";

}  // namespace

std::string ProtocolName(std::string_view archiveName) {
  std::string name(archiveName);
  for (const char letter : kRegistryKindLetters) {
    // One occurrence per letter and case-sensitive: "HHZ1" becomes "FHF1", while "h1" stays as it
    // is.
    if (const auto at = name.find(letter); at != std::string::npos) {
      name[at] = kProtocolLetter;
    }
  }
  return name;
}

std::filesystem::path protocolArchivePath(const std::filesystem::path& registryArchivePath,
                                          std::string_view archiveName) {
  std::string fileName = ProtocolName(archiveName);
  // Without a replaced letter the names coincide: "T01" gives "T01_FLK.OMS" instead of "T01.OMS".
  if (platform::equalsIgnoreCase(fileName, archiveName)) {
    fileName += kSameNameSuffix;
  }
  fileName += kProtocolArchiveExtension;
  return registryArchivePath.parent_path() / fileName;
}

}  // namespace flk::protocol
