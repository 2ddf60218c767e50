// Archive intake: the bytes are a submitted archive. The run checks its name, unpacks it with
// small limits, checks the file list and parses every XML file it finds.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ScratchFolder.h"
#include "shell/CheckSession.h"
#include "shell/RecordingHost.h"

namespace {

// Removed when the fuzzer ends its run.
const std::filesystem::path& scratch() {
  static const flk::platform::ScratchFolder folder("flk-fuzz-archive");
  return folder.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto inbox = scratch() / "in";
  std::filesystem::create_directories(inbox);
  const auto archive = inbox / "HM010001T09001_240101.OMS";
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
