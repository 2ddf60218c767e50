#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/JournalRow.h"
#include "xml/Xml.h"

namespace flk::gui {

// The XML text around the element a journal row points to.
struct XmlExcerpt {
  std::vector<std::string> lines;
  // Lines of the element itself; -1 when it was not found.
  int firstMarked = -1;
  int lastMarked = -1;
};

// Finds the element of a journal row in the unpacked files of the work folder: the record by its
// number, the case by its number, the service by its number, then the element by its block, name
// and value. The excerpt is the element's block with the element marked. Documents stay loaded
// until forget().
class XmlExcerptSource {
 public:
  explicit XmlExcerptSource(std::filesystem::path folder) : folder_(std::move(folder)) {}

  XmlExcerpt excerpt(const base::JournalRow& row);
  // The files of a new run replace the old ones.
  void forget() { documents_.clear(); }

 private:
  const xml::Document* document(const std::string& baseName);

  std::filesystem::path folder_;
  std::map<std::string, std::unique_ptr<xml::Document>> documents_;
};

}  // namespace flk::gui
