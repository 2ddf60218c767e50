/*
 * Finds registry archives in a folder tree and decides where their protocols go. Both searches
 * share findArchives, which lists files by the extension mask and then drops those whose bare name
 * fails the given test. The window's test looks at the name's beginning, while RegistryArchiveRule
 * takes the kind from the archive-name check and compares it with the kinds requested.
 */
#include "batch/ArchiveFolder.h"

#include <algorithm>
#include <sstream>

#include "platform/FileSearch.h"
#include "platform/Regex.h"
#include "platform/TextEncoding.h"
#include "shell/ArchiveName.h"

namespace flk::batch {
namespace {

constexpr std::string_view kArchiveMask = "*.OMS";

template <typename Predicate>
std::vector<std::filesystem::path> findArchives(const std::filesystem::path& folder,
                                                Predicate matches) {
  auto found = platform::findFilesRecursive(folder, kArchiveMask);
  std::erase_if(
      found, [&](const std::filesystem::path& file) { return !matches(file.filename().string()); });
  return found;
}

// What may be asked for as a kind: a whole kind of the archive-name check or the first letters of
// one ("D" for every dispensary kind).
bool isKindOrItsStart(std::string_view kind) {
  // The anchors make the pattern cover the whole item: "D", "DP" and "HW" pass, while "DX", "H "
  // with a space and an empty item do not.
  static const platform::Regex pattern(R"(^([HZQWCT]W?|D[PVOSUFABDE]?)$)");
  return pattern.search(kind);
}

}  // namespace

bool isBatchArchiveName(std::string_view fileName) {
  return fileName.starts_with("HM") && platform::matchesMask(fileName, kArchiveMask);
}

std::vector<std::filesystem::path> findBatchArchives(const std::filesystem::path& folder) {
  return findArchives(folder, isBatchArchiveName);
}

std::optional<RegistryArchiveRule> RegistryArchiveRule::ofKinds(std::string_view list) {
  RegistryArchiveRule rule;
  // Upper-casing first lets "h,dp" work like "H,DP".
  std::istringstream items{platform::toUpperText(list)};
  std::string kind;
  while (std::getline(items, kind, ',')) {
    if (!isKindOrItsStart(kind)) {
      return std::nullopt;
    }
    rule.kinds_.push_back(kind);
  }
  // An empty kinds_ means no restriction, so an empty list is refused here rather than turned into
  // a rule for every kind.
  if (rule.kinds_.empty()) {
    return std::nullopt;
  }
  return rule;
}

bool RegistryArchiveRule::matches(std::string_view fileName) const {
  if (!platform::matchesMask(fileName, kArchiveMask)) {
    return false;
  }
  // Cuts the mask's length without its asterisk, 5 - 1 = 4 characters: "HM1.oms" becomes "HM1".
  // The mask test above must come first, as it ensures the name is long enough.
  const std::string_view name = fileName.substr(0, fileName.size() - (kArchiveMask.size() - 1));
  const auto kind = shell::archiveKind(name);
  return kind && (kinds_.empty() ||
                  std::any_of(kinds_.begin(), kinds_.end(), [&](const std::string& wanted) {
                    // A prefix test, so a wanted "D" takes an archive of kind "DP", but a wanted
                    // "DP" does not take one of kind "DV".
                    return kind->starts_with(wanted);
                  }));
}

std::vector<std::filesystem::path> RegistryArchiveRule::find(
    const std::filesystem::path& folder) const {
  return findArchives(folder, [this](std::string_view name) { return matches(name); });
}

std::filesystem::path resultFolderOf(const std::filesystem::path& archive,
                                     const std::filesystem::path& folder,
                                     const std::filesystem::path& resultFolder) {
  // Compares the paths as text, without touching the disk. With folder "/in", "/in/a/x.OMS" gives
  // "a" and so the result folder's "a". An archive directly in the folder gives ".", and one
  // outside it gives a path starting with "..", which must not lead out of the result folder.
  const auto subfolder = archive.parent_path().lexically_relative(folder);
  if (subfolder.empty() || subfolder == "." || *subfolder.begin() == "..") {
    return resultFolder;
  }
  return resultFolder / subfolder;
}

}  // namespace flk::batch
