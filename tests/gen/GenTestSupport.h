#pragma once

#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace flk::gen::test {

// A fresh folder under the system's temporary folder, removed when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Parses XML bytes declared windows-1251 or UTF-8; fails the test when they do not parse.
std::unique_ptr<pugi::xml_document> parseXml(const std::string& bytes);
std::string readFile(const std::filesystem::path& path);
// Entry name to bytes, read back with libzip.
std::map<std::string, std::string> readArchive(const std::filesystem::path& path);

}  // namespace flk::gen::test
