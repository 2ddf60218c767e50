/*
 * Sorts the gaps of one loading into two lists, files the folder lacks and files that gave no
 * entries, and renders both as text for the closing message.
 */
#include "nsi/ReferenceCensus.h"

#include <algorithm>

#include "nsi/ReferenceFolder.h"

namespace flk::nsi {

namespace {

void addOnce(std::vector<std::string>& list, std::string item) {
  // One file can be counted twice, for a memory table and again for a book, so repeats are
  // dropped.
  if (std::find(list.begin(), list.end(), item) == list.end()) {
    list.push_back(std::move(item));
  }
}

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) {
    text += (text.empty() ? "" : ", ") + item;
  }
  return text;
}

}  // namespace

void ReferenceCensus::count(std::string_view mask, std::size_t entries) {
  if (entries > 0) {
    return;
  }
  if (const auto file = folder_.firstMatching(mask)) {
    // With a match the real file name is listed; without one only the mask can be named.
    addOnce(entryless_, file->filename().string());
  } else {
    addOnce(missing_, std::string(mask));
  }
}

void ReferenceCensus::require(std::string_view mask) {
  if (!folder_.firstMatching(mask)) {
    addOnce(missing_, std::string(mask));
  }
}

std::string ReferenceCensus::gapsText() const {
  std::string text;
  if (!missing_.empty()) {
    text += "Не найдены файлы: " + joined(missing_);
  }
  if (!entryless_.empty()) {
    text += (text.empty() ? "" : "\n") + std::string("Файлы без записей: ") + joined(entryless_);
  }
  return text;
}

}  // namespace flk::nsi
