#pragma once

#include <filesystem>
#include <string>

#include "TestFolders.h"

namespace flk::nsi::test {

// A program folder with an nsi folder beside it, filled with small reference files.
class NsiFixture {
 public:
  NsiFixture() { std::filesystem::create_directories(nsi()); }

  const std::filesystem::path& program() const { return folder_.path(); }
  std::filesystem::path nsi() const { return folder_.path() / "nsi"; }

  // Writes a UTF-8 XML file into the nsi folder.
  void write(const std::string& name, const std::string& body) const {
    flk::test::writeFile(nsi() / name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body);
  }

 private:
  flk::test::TempFolder folder_;
};

}  // namespace flk::nsi::test
