/*
 * Lists a folder once and hands out its parsed XML files, holding back those a second reader will
 * want. The first reader calls share, which keeps the document of a book's file; the later one
 * calls take, which removes it from the map. Shared pointers keep a document alive for whoever
 * still holds it.
 */
#include "nsi/ReferenceFolder.h"

#include <algorithm>

#include "nsi/BookFileTable.h"
#include "platform/FileSearch.h"
#include "platform/TextEncoding.h"

namespace flk::nsi {

namespace {

bool isBookFile(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  const auto books = BookFileTable();
  return std::any_of(books.begin(), books.end(), [&name](const BookFileRow& row) {
    return !row.File.empty() && platform::equalsIgnoreCase(row.File, name);
  });
}

std::shared_ptr<const xml::LoadResult> parse(const std::filesystem::path& file) {
  return std::make_shared<const xml::LoadResult>(xml::loadDocument(file));
}

}  // namespace

ReferenceFolder::ReferenceFolder(std::filesystem::path folder)
    : path_(std::move(folder)), files_(platform::findFiles(path_, "*.*")) {}

std::optional<std::filesystem::path> ReferenceFolder::firstMatching(std::string_view mask) const {
  const auto found = std::find_if(files_.begin(), files_.end(), [mask](const auto& file) {
    return platform::matchesMask(file.filename().string(), mask);
  });
  if (found == files_.end()) {
    return std::nullopt;
  }
  return *found;
}

std::shared_ptr<const xml::LoadResult> ReferenceFolder::share(const std::filesystem::path& file) {
  if (const auto found = kept_.find(file); found != kept_.end()) {
    return found->second;
  }
  auto loaded = parse(file);
  // A file that failed to parse is not kept, so the next request parses it again.
  if (loaded->document && isBookFile(file)) {
    kept_.emplace(file, loaded);
  }
  return loaded;
}

std::shared_ptr<const xml::LoadResult> ReferenceFolder::take(const std::filesystem::path& file) {
  if (const auto found = kept_.find(file); found != kept_.end()) {
    // The pointer is moved out first, because erase destroys the map's entry.
    auto loaded = std::move(found->second);
    kept_.erase(found);
    return loaded;
  }
  return parse(file);
}

}  // namespace flk::nsi
