#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace flk::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

using ZipEntry = std::pair<std::string, std::string>;  // name inside the archive, content

// Writes a real zip archive with the given entries, each encrypted with the password when one is
// given.
void writeZip(const std::filesystem::path& archive, const std::vector<ZipEntry>& entries,
              const std::string& password = {});

// Letters in no order, the same for the same length: text that deflate shrinks as little as it
// shrinks registry files of real data.
std::string scatteredText(std::size_t bytes);

void writeFile(const std::filesystem::path& file, const std::string& content);
std::string readFile(const std::filesystem::path& file);

}  // namespace flk::test
