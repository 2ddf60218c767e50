// Reference updater shipped beside the program. Asked with "/getver", it writes the current
// release into the file "version" in its working folder: the release named in the file
// "release" beside the updater, or the version it was built with. Performing updates is the
// job of a deployment's own updater, which replaces this one.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "Version.h"

namespace {

std::filesystem::path ownFolder(const char* argv0) {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::absolute(argv0).parent_path() : self.parent_path();
}

std::string currentRelease(const std::filesystem::path& folder) {
  std::ifstream file(folder / "release");
  std::string release;
  if (file && std::getline(file, release) && !release.empty()) {
    if (release.back() == '\r') {
      release.pop_back();
    }
    return release;
  }
  return kProgramVersion;
}

// Written under a temporary name and renamed, so a reader never sees half an answer.
bool writeAnswer(const std::string& release) {
  const std::string temporary = "version." + std::to_string(getpid()) + ".part";
  {
    std::ofstream file(temporary, std::ios::trunc);
    file << release << '\n';
    if (!file.flush()) {
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, "version", error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "/getver") {
    return writeAnswer(currentRelease(ownFolder(argv[0]))) ? 0 : 1;
  }
  std::cerr << "updateFLK: no update source is configured; the program is current." << std::endl;
  return 0;
}
