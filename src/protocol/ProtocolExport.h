#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/ErrorJournal.h"
#include "base/RunHooks.h"

namespace flk::protocol {

struct ProtocolExportResult {
  enum class Kind {
    Nothing,          // no registry archive checked yet
    PlainXml,         // the protocol document written to the named file
    ProtocolArchive,  // the protocol archive written beside the registry archive
  };
  Kind kind = Kind::Nothing;
  std::filesystem::path path;  // the file written
  std::string error;           // not empty when writing failed
};

// Writes the FLK_P protocol of the journal. A target named "*.OMS" (any letter case) selects the
// protocol archive beside the registry archive and serves only as that choice; so does a target
// that is the registry archive itself, which is never overwritten. Any other target receives the
// plain protocol document. Nothing is written while the archive name is empty.
ProtocolExportResult exportProtocol(const base::ErrorJournal& journal, std::string_view archiveName,
                                    const std::filesystem::path& target,
                                    const std::filesystem::path& registryArchivePath);

// The save command's protocol export for the session's journal. A written protocol archive becomes
// the last protocol path (FprotFLK) and is named in the status bar; a failure is shown to the user.
// Returns the file written.
std::optional<std::filesystem::path> ExportGridToOMS(
    base::RunContext& session, const std::filesystem::path& fn,
    const std::filesystem::path& registryArchivePath);

}  // namespace flk::protocol
