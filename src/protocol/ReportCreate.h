#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "base/RunHooks.h"
#include "platform/DateTime.h"
#include "protocol/ReportVariables.h"

namespace flk::protocol {

struct ReportResult {
  bool ok = false;
  std::filesystem::path path;  // the file written
  std::string error;           // why nothing was written
};

// The main registry file of a checked archive in the work folder: the file named after the
// archive with the extension ".XML" (any letter case), else the first XML file whose name begins
// with neither "V" nor "L", as the check run chose it.
std::optional<std::filesystem::path> mainRegistryFile(const std::filesystem::path& workFolder,
                                                      const std::string& archiveName);

// Writes the printed protocol of a checked archive as PDF to filename.
ReportResult ReportCreate(const std::filesystem::path& filename,
                          const std::filesystem::path& workFolder, const std::string& archiveName,
                          int numSluch, const PrintedProtocolSources& sources,
                          platform::DateTime today);

// The same for the session's last run (work folder, archive name, case count), dated today.
// A failure is shown to the user.
ReportResult ReportCreate(base::RunContext& session, const std::filesystem::path& filename,
                          const PrintedProtocolSources& sources);

// The report's save dialog.
inline constexpr const char* kReportSaveDialogTitle = "Сохранение протокола";
inline constexpr const char* kReportSaveFilter = "PDF|*.pdf|Все файлы|*.*";
inline constexpr std::size_t kReportPdfFilter = 0;
// Target of the report for the name chosen in the dialog: ".pdf" is appended (always) when the PDF
// filter was selected; with any other filter nothing is written.
std::optional<std::filesystem::path> reportTarget(const std::string& chosenName,
                                                  std::size_t filterIndex);

}  // namespace flk::protocol
