// Archive intake: the bytes are a submitted archive. The run checks its name, unpacks it with
// small limits, checks the file list and parses every XML file it finds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/CheckSession.h"
#include "shell/RecordingHost.h"

namespace {

const std::filesystem::path& scratch() {
  static const std::filesystem::path folder = [] {
    auto path =
        std::filesystem::temp_directory_path() / ("flk-fuzz-archive-" + std::to_string(getpid()));
    std::filesystem::create_directories(path / "in");
    return path;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto archive = scratch() / "in" / "HM010001T09001_240101.OMS";
  {
    std::ofstream file(archive, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  flk::shell::RecordingHost host;
  flk::shell::CheckSession session(host, scratch(), true);
  session.isUpdated = true;
  session.BeginCheck(archive.string());
  session.FormClose();
  return 0;
}
