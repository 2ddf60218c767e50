#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace flk::gen {

enum class FileEncoding { Cp1251, Utf8 };

using Attribute = std::pair<std::string_view, std::string_view>;

// Writes indented XML text straight into a byte buffer: fast enough for registries of a hundred
// thousand records. Text is given in UTF-8 and converted in chunks when the file is windows-1251.
class XmlWriter {
 public:
  explicit XmlWriter(FileEncoding encoding);

  void open(std::string_view name, std::initializer_list<Attribute> attributes = {});
  void close();
  // <name>text</name>
  void leaf(std::string_view name, std::string_view text);
  // <name a="v" .../>
  void empty(std::string_view name, std::initializer_list<Attribute> attributes);
  void empty(std::string_view name, const std::vector<std::pair<std::string, std::string>>& attrs);

  // The finished file; every open element must have been closed.
  const std::string& bytes();
  bool save(const std::filesystem::path& path);

 private:
  void indent();
  void appendEscaped(std::string_view text);
  void appendAttribute(std::string_view name, std::string_view value);
  void flushIfLarge();
  void flush();

  FileEncoding encoding_;
  std::string pending_;  // UTF-8 not yet converted
  std::string out_;      // bytes in the file's encoding
  std::vector<std::string> openNames_;
};

}  // namespace flk::gen
