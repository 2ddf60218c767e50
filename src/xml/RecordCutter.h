#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace flk::xml {

// What cutting a file into its head and records came to.
enum class CutOutcome {
  Whole,    // every record was handed on
  Stopped,  // the record handler asked to stop
  Unusual,  // the file cannot be cut (unreadable, badly encoded, not well formed, another shape)
};

struct CutHandler {
  // The bytes before the first record (before the root's end tag when there is none), the root's
  // start tag and name, and whether the bytes are windows-1251 (else UTF-8); called once, before
  // any record. False stops the cut there.
  std::function<bool(std::string_view head, std::string_view rootTag, std::string_view rootName,
                     bool cp1251)>
      head;
  // The bytes of one record, from its start tag through its end tag, and the offset of its first
  // byte in the file; false stops the cut.
  std::function<bool(std::string_view record, std::uint64_t offset)> record;
};

// Reads the file block by block and cuts it at the root's children named `recordName`. The file
// must have the shape of a registry: a root whose children are first the head elements, then the
// records, with nothing but blanks and comments between them, in the encoding its declaration
// names. Memory holds one block and the record being read, never the whole file.
CutOutcome cutRecords(const std::filesystem::path& path, std::string_view recordName,
                      const CutHandler& handler);

}  // namespace flk::xml
