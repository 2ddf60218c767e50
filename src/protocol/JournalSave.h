#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "base/RunHooks.h"

namespace flk::protocol {

enum class JournalSaveFormat { Text, Xml, Workbook, ProtocolArchive };

// One filter of the journal's save dialog and the extension it appends.
struct JournalSaveFilter {
  const char* caption;
  const char* mask;
  const char* extension;
  JournalSaveFormat format;
};

inline constexpr const char* kJournalSaveDialogTitle = "Сохранение файла журнала";
inline constexpr std::array<JournalSaveFilter, 4> kJournalSaveFilters = {{
    {"Text", "*.txt", ".txt", JournalSaveFormat::Text},
    {"XML", "*.xml", ".XML", JournalSaveFormat::Xml},
    {"Excel 2003", "*.xls", ".xls", JournalSaveFormat::Workbook},
    {"*.OMS", "*.OMS", ".OMS", JournalSaveFormat::ProtocolArchive},
}};
// The filter preselected in the dialog (the protocol archive).
inline constexpr std::size_t kJournalSaveDefaultFilter = 3;

// The save command after the dialog: appends the filter's extension to the chosen name (also when
// the name already ends with it) and writes the journal in the filter's form. The protocol archive
// ignores the chosen name and goes beside the registry archive. Returns the file written.
std::optional<std::filesystem::path> saveJournal(base::RunContext& session,
                                                 const std::string& chosenName,
                                                 std::size_t filterIndex,
                                                 const std::filesystem::path& registryArchivePath);

}  // namespace flk::protocol
