#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "xml/RecordSpans.h"
#include "xml/Xml.h"

namespace flk::xml {

// A registry file read part by part: its head (the root with the children before the first
// record) as one document, then each record as a small document of its own whose root repeats
// the file's root element. Only the head and the record being read are in memory.
//
// Opening reads the whole file once to make sure it can be read this way: a file that is not
// well formed, does not keep to its declared encoding or has another shape does not open, and its
// reader takes the whole document instead (whose parser tells what is wrong). The opening notes
// where each record lies, so that the passes over the records read them without cutting again.
class RecordFile {
 public:
  RecordFile();
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  bool open(const std::filesystem::path& path, std::string_view recordName);

  const Document& head() const { return *head_; }
  std::size_t recordCount() const { return spans_.size(); }
  // Element children of the root in the whole file: the head's and the records.
  std::size_t rootChildCount() const;

  // The text of each record in file order, as UTF-8. False when the file changed its shape.
  bool forEachRecordText(const std::function<void(std::string_view)>& visit) const;
  // Each record parsed, in file order, while `visit` returns true; the next records are read and
  // parsed on a second thread meanwhile. False when a record could not be parsed.
  bool forEachRecord(const std::function<bool(const Document&)>& visit) const;

 private:
  std::string utf8(std::string_view bytes) const;
  LoadResult parseRecord(std::string_view bytes) const;
  // Each record's bytes in file order; false when the file is no longer what the opening read.
  bool forEachRecordBytes(const std::function<bool(std::string_view)>& visit) const;

  std::filesystem::path path_;
  std::string recordName_;
  bool cp1251_ = false;
  std::string rootTag_;  // UTF-8
  std::string rootEnd_;
  std::unique_ptr<Document> head_;
  RecordSpans spans_;
  std::uintmax_t fileSize_ = 0;
};

}  // namespace flk::xml
