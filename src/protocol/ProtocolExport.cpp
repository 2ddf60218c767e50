/*
 * Exports the journal as a protocol, either as plain XML or as an archive beside the registry
 * archive. The target path first decides the form; for the archive, the destination is then
 * computed from the registry path and the target is not used further. Errors travel as text in the
 * result, and the session-level function turns them into a message or updates the session's state.
 */
#include "protocol/ProtocolExport.h"

#include "platform/TextEncoding.h"
#include "protocol/ProtocolArchive.h"
#include "protocol/ProtocolDocument.h"
#include "protocol/ProtocolName.h"
#include "protocol/WriteFailure.h"
#include "xml/Xml.h"

namespace flk::protocol {
namespace {

namespace fs = std::filesystem;
using Kind = ProtocolExportResult::Kind;

constexpr std::string_view kArchiveExtension = ".OMS";
constexpr std::string_view kEntryExtension = ".XML";

bool isSameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  // Existing files are compared by identity, which also recognises links. When either is missing,
  // the normalised paths are compared instead, so "a/../b" matches "b".
  if (fs::exists(a, error) && fs::exists(b, error)) {
    return fs::equivalent(a, b, error);
  }
  return fs::weakly_canonical(a, error) == fs::weakly_canonical(b, error);
}

bool selectsProtocolArchive(const fs::path& target, const fs::path& registryArchivePath) {
  return platform::equalsIgnoreCase(target.extension().string(), kArchiveExtension) ||
         isSameFile(target, registryArchivePath);
}

}  // namespace

ProtocolExportResult exportProtocol(const base::ErrorJournal& journal, std::string_view archiveName,
                                    const fs::path& target, const fs::path& registryArchivePath) {
  ProtocolExportResult result;
  if (archiveName.empty()) {
    // Kind stays Nothing with an empty error, which ExportGridToOMS turns into no result and no
    // message.
    return result;
  }
  const auto document = buildProtocolDocument(journal, archiveName);
  if (!selectsProtocolArchive(target, registryArchivePath)) {
    result.kind = Kind::PlainXml;
    result.path = target;
    if (!xml::saveDocument(*document, target)) {
      result.error = writeFailureText(target);
    }
    return result;
  }
  result.kind = Kind::ProtocolArchive;
  // The path is filled in before writing, so it is set after a failure too; look at error first.
  result.path = protocolArchivePath(registryArchivePath, archiveName);
  const std::string entryName = ProtocolName(archiveName) + std::string(kEntryExtension);
  result.error = writeSingleFileArchive(result.path, entryName, xml::documentBytes(*document));
  return result;
}

std::optional<fs::path> ExportGridToOMS(base::RunContext& session, const fs::path& fn,
                                        const fs::path& registryArchivePath) {
  const auto result =
      exportProtocol(session.journal(), session.state().archiveName, fn, registryArchivePath);
  if (result.kind == Kind::Nothing) {
    return std::nullopt;
  }
  if (!result.error.empty()) {
    session.host().showMessage(kErrorCaption, result.error);
    return std::nullopt;
  }
  // Plain XML leaves the last protocol path and the status bar unchanged.
  if (result.kind == Kind::ProtocolArchive) {
    session.state().protFlk = result.path.string();
    session.host().statusText(2, "Журнал сохранен в:" + result.path.string());
  }
  return result.path;
}

}  // namespace flk::protocol
