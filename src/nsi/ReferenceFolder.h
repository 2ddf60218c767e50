#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "xml/Xml.h"

namespace flk::nsi {

// The folder nsi during one loading: its file list, taken once, and the parsed files that two
// readers share. A memory table and a book may read the same file (the services, the
// organisations, several small books); the table's reader leaves the parsed document for the
// book's reader, which takes it, so that each file is parsed once. A document no book takes is
// freed with the folder.
class ReferenceFolder {
 public:
  explicit ReferenceFolder(std::filesystem::path folder);

  const std::filesystem::path& path() const { return path_; }

  // The first file matching the mask without regard to letter case, in name order (as
  // firstFileMatching).
  std::optional<std::filesystem::path> firstMatching(std::string_view mask) const;

  // For a reader before the books: the file parsed, kept when it is a book's file.
  std::shared_ptr<const xml::LoadResult> share(const std::filesystem::path& file);
  // For a book's reader: the document a reader before it left, or the file parsed now.
  std::shared_ptr<const xml::LoadResult> take(const std::filesystem::path& file);

 private:
  std::filesystem::path path_;
  std::vector<std::filesystem::path> files_;
  std::map<std::filesystem::path, std::shared_ptr<const xml::LoadResult>> kept_;
};

}  // namespace flk::nsi
