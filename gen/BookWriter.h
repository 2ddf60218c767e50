/*
 * Interface for writing book files: writeBook handles books that fit one of the catalogue's
 * layouts, separate functions handle the rest, and the header and save helpers are open to other
 * writers.
 */
#pragma once

#include <filesystem>
#include <string_view>

#include "gen/BookCatalogue.h"
#include "gen/XmlWriter.h"

// Writing generated book files.
namespace flk::gen {

void writeHeader(XmlWriter& xml, std::string_view type, std::string_view version,
                 bool capitals = false);
void saveOrThrow(XmlWriter& xml, const std::filesystem::path& path);
void writeBook(const std::filesystem::path& folder, const BookFile& book,
               const ReferenceSetOptions& options);

// Books with a structure of their own.
void writeOrganisations(const std::filesystem::path& folder, const ReferenceSetOptions& options);
void writeDiagnosisTree(const std::filesystem::path& folder, const ReferenceSetOptions& options);
void writeLicenceKinds(const std::filesystem::path& folder);
void writeLicences(const std::filesystem::path& folder, const ReferenceSetOptions& options);

// Holds its own strings, unlike codes::Code, which only views them, so a list may contain names
// built at run time.
struct Organisation {
  std::string code;
  std::string name;
};
std::vector<Organisation> allOrganisations(const ReferenceSetOptions& options);

}  // namespace flk::gen
