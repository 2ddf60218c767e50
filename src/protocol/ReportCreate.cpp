#include "protocol/ReportCreate.h"

#include <exception>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "platform/FileSearch.h"
#include "platform/TextEncoding.h"
#include "protocol/PrintedProtocolPdf.h"
#include "protocol/WriteFailure.h"
#include "xml/RecordFile.h"

namespace flk::protocol {
namespace {

namespace fs = std::filesystem;

bool isMainFileName(const std::string& name) {
  return !name.starts_with('V') && !name.starts_with('L');
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    throw std::runtime_error(writeFailureText(path));
  }
}

// The protocol reads only the registry's head: a file of the plain shape gives it without its
// records, so a large registry is not held whole in memory for it.
void reportFromRegistry(const fs::path& registryPath,
                        const std::function<void(const xml::Document&)>& report,
                        std::string& error) {
  xml::RecordFile records;
  if (records.open(registryPath, "ZAP")) {
    report(records.head());
    return;
  }
  const auto registry = xml::loadDocument(registryPath);
  if (!registry.document) {
    error = registryPath.filename().string() + ": " + registry.error;
    return;
  }
  report(*registry.document);
}

}  // namespace

std::optional<fs::path> mainRegistryFile(const fs::path& workFolder,
                                         const std::string& archiveName) {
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
  try {
    reportFromRegistry(
        *registryPath,
        [&](const xml::Document& registry) {
          const auto values = reportVariables(registry, archiveName, numSluch, sources, today);
          writeFile(filename, printedProtocolPdf(values));
        },
        result.error);
  } catch (const std::exception& error) {
    result.error = error.what();
  }
  if (!result.error.empty()) {
    return result;
  }
  result.ok = true;
  result.path = filename;
  return result;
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
  if (filterIndex != kReportPdfFilter) {
    return std::nullopt;
  }
  return fs::path(chosenName + ".pdf");
}

}  // namespace flk::protocol
