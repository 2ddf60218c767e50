#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace flk::batch {

// The window's rule for a folder's archives: the name begins with "HM" (letter case as given) and
// the extension is ".OMS" in any letter case.
bool isBatchArchiveName(std::string_view fileName);

// Every such file of the folder and all its subfolders, sorted by path.
std::vector<std::filesystem::path> findBatchArchives(const std::filesystem::path& folder);

// The console batch's rule: a registry archive of any kind from either sender, that is a name
// (without its extension) that passes the archive-name check and the extension ".OMS" in any
// letter case. Kinds, when given, narrow it to the archives whose kind (the letters before the
// sender's letter: "H", "C", "DP", ...) begins with one of them.
class RegistryArchiveRule {
 public:
  RegistryArchiveRule() = default;
  // The kinds as the command line gives them ("H,C,DP"); none when one is no kind of registry.
  static std::optional<RegistryArchiveRule> ofKinds(std::string_view list);

  bool matches(std::string_view fileName) const;
  // Every matching file of the folder and all its subfolders, sorted by path.
  std::vector<std::filesystem::path> find(const std::filesystem::path& folder) const;

 private:
  std::vector<std::string> kinds_;  // empty: every kind
};

// Where the protocols of an archive of the batch's folder go: the same subfolder of the result
// folder, so that archives of one name in different subfolders keep protocols of their own.
std::filesystem::path resultFolderOf(const std::filesystem::path& archive,
                                     const std::filesystem::path& folder,
                                     const std::filesystem::path& resultFolder);

}  // namespace flk::batch
