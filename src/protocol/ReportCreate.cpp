/*
 * Produces the printed protocol file: finds the main registry file in the work folder, reads as
 * little of it as suffices, derives the printed values, renders the PDF in memory and writes it
 * out. The function that takes plain values reports failures in its result; the one that takes a
 * session supplies the values from it and shows the error to the user.
 */
#include "protocol/ReportCreate.h"

#include <exception>
#include <fstream>
#include <stdexcept>

#include "base/WholeRead.h"
#include "platform/FileSearch.h"
#include "platform/TextEncoding.h"
#include "protocol/PrintedProtocolPdf.h"
#include "protocol/WriteFailure.h"
#include "xml/RecordHead.h"

namespace flk::protocol {
namespace {

namespace fs = std::filesystem;

// The test is case-sensitive and looks at the first letter alone; names starting with "V" or "L"
// are passed over.
bool isMainFileName(const std::string& name) {
  return !name.starts_with('V') && !name.starts_with('L');
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the stream is tested after it; an earlier test could miss a
  // full disk.
  out.close();
  if (!out) {
    throw std::runtime_error(writeFailureText(path));
  }
}

}  // namespace

std::optional<fs::path> mainRegistryFile(const fs::path& workFolder,
                                         const std::string& archiveName) {
  // The file named after the archive wins wherever it stands in the list. Failing that, the first
  // file with a main file's name is taken, so the order returned by the search decides among
  // several.
  const auto files = platform::findFiles(workFolder, "*.xml");
  for (const auto& file : files) {
    if (platform::equalsIgnoreCase(file.filename().string(), archiveName + ".XML")) {
      return file;
    }
  }
  for (const auto& file : files) {
    if (isMainFileName(file.filename().string())) {
      return file;
    }
  }
  return std::nullopt;
}

ReportResult ReportCreate(const fs::path& filename, const fs::path& workFolder,
                          const std::string& archiveName, int numSluch,
                          const PrintedProtocolSources& sources, platform::DateTime today) {
  ReportResult result;
  const auto registryPath = mainRegistryFile(workFolder, archiveName);
  if (!registryPath) {
    result.error = "Не найден файл реестра " + archiveName + ".XML";
    return result;
  }
  // Shared by the two ways of reading below. Exceptions from deriving the values, drawing or
  // writing end here and become the error text.
  const auto write = [&](const xml::Document& registry) {
    try {
      const auto values = reportVariables(registry, archiveName, numSluch, sources, today);
      // The PDF is complete before writeFile opens the target, so a drawing failure leaves an
      // existing file untouched.
      writeFile(filename, printedProtocolPdf(values));
    } catch (const std::exception& error) {
      result.error = error.what();
      return result;
    }
    result.ok = true;
    result.path = filename;
    return result;
  };
  // The protocol needs only the account, which a registry keeps in its head before the records:
  // the file is read only that far. An account elsewhere, or a file of another shape, is found
  // in the whole document.
  if (const auto head = xml::readHead(*registryPath, "ZAP");
      head && xml::nodeByName(xml::rootElement(*head), "SCHET")) {
    return write(*head);
  }
  // The whole-document read is bounded by kMaxWholeReadBytes; when it yields no document, its
  // error is returned with the file's name in front.
  const auto registry = base::loadWhole(*registryPath, base::kMaxWholeReadBytes);
  if (!registry.document) {
    result.error = registryPath->filename().string() + ": " + registry.error;
    return result;
  }
  return write(*registry.document);
}

ReportResult ReportCreate(base::RunContext& session, const fs::path& filename,
                          const PrintedProtocolSources& sources) {
  auto result = ReportCreate(filename, session.tmpFolder(), session.state().archiveName,
                             session.state().numSluch, sources, platform::today());
  if (!result.ok) {
    session.host().showMessage(kErrorCaption, result.error);
  }
  return result;
}

std::optional<fs::path> reportTarget(const std::string& chosenName, std::size_t filterIndex) {
  // Any filter other than PDF gives no target.
  if (filterIndex != kReportPdfFilter) {
    return std::nullopt;
  }
  return fs::path(chosenName + ".pdf");
}

}  // namespace flk::protocol
