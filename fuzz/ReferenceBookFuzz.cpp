// Reference-book reader: the first byte picks a book, the rest is its file in the nsi folder.
// A book reads or throws; it never crashes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "nsi/BookFileTable.h"
#include "nsi/Nsi.h"
#include "nsi/ReferenceTableLoader.h"
#include "platform/ScratchFolder.h"

namespace {

// The first byte is taken modulo the array size: 10 % 8 = 2 picks F003. Reordering or resizing the
// list changes which book a saved input reaches.
constexpr std::array<const char*, 8> kBooks = {"V009", "M001", "F003", "V001",
                                               "N007", "V021", "V002", "N008"};

// Removed when the fuzzer ends its run.
const std::filesystem::path& nsiFolder() {
  static const flk::platform::ScratchFolder folder("flk-fuzz-nsi");
  return folder.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Without this, data[0] would read past the end and size - 1 would wrap round. One byte is
  // enough and gives an empty file.
  if (size == 0) {
    return 0;
  }
  const std::string name = kBooks[data[0] % kBooks.size()];
  const std::string fileName(flk::nsi::bookFileName(name));
  // A name with a star is a pattern, not a name to write under.
  if (fileName.empty() || fileName.find('*') != std::string::npos) {
    return 0;
  }
  // The folder is shared by all runs, so the file of the previous one is removed first.
  std::filesystem::remove_all(nsiFolder());
  std::filesystem::create_directories(nsiFolder());
  {
    // The inner block closes the stream, so the bytes are on file before the readers open it.
    std::ofstream file(nsiFolder() / fileName, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  try {
    const flk::nsi::TNsi book = flk::nsi::TNsi::Create(name, nsiFolder());
    (void)book.size();
  } catch (const std::exception&) {
  }
  // A separate try, so the table loader runs even when the book reader has thrown.
  try {
    flk::nsi::MemTable table{"tbl" + name};
    if (name == "F003") {
      flk::nsi::LoadTableF003FromXML(table, nsiFolder(), fileName);
    } else if (name == "M001") {
      flk::nsi::LoadTableM001FromXML(table, nsiFolder(), fileName);
    } else {
      flk::nsi::LoadTableFromXML(table, nsiFolder(), fileName, {});
    }
  } catch (const std::exception&) {
  }
  return 0;
}
