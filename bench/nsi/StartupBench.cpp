// Measures the reference loading of start-up: licence tables, memory tables and the book set,
// beside its floor, parsing every file of the reference folder once into a document.
//
//   nsi_startup_bench [PROGRAM_FOLDER]
//
// PROGRAM_FOLDER holds the folder nsi. Without it, the generator's full-size reference set is
// written into a temporary program folder first (when the generator was built). Each phase runs
// in a process of its own, so that each has its own peak resident memory; times are the best of
// three runs, as wall-clock and processor seconds (on a busy machine the processor time is the
// steadier figure), and the loading is given as a ratio to the floor of the same run.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "PhaseCost.h"
#include "nsi/BookFileTable.h"
#include "nsi/ReferenceData.h"
#include "platform/ScratchFolder.h"
#include "xml/Xml.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using flk::bench::Cost;
using flk::bench::inChild;
using flk::bench::timed;

// Writes the generator's full-size reference set into the folder's nsi.
void writeGeneratedReferences([[maybe_unused]] const fs::path& folder) {
#ifdef FLKGEN_PATH
  if (!fs::exists(FLKGEN_PATH)) {
    throw std::runtime_error("build the generator first (target flkgen): " FLKGEN_PATH);
  }
  const std::string command =
      std::string("\"") + FLKGEN_PATH + "\" nsi \"" + (folder / "nsi").string() + "\" --full";
  if (std::system(command.c_str()) != 0) {
    throw std::runtime_error("the generator failed: " + command);
  }
#else
  throw std::runtime_error("no program folder given and the generator was not built");
#endif
}

std::uintmax_t folderBytes(const fs::path& folder) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      bytes += entry.file_size();
    }
  }
  return bytes;
}

// The whole start-up loading; counts the entries of the books of the book-to-file table, or -1
// when the loading failed.
long long loadReferences(const fs::path& program) {
  flk::nsi::ReferenceData data;
  flk::nsi::ReferenceLoadUi ui;
  ui.showMessage = [](std::string_view caption, std::string_view text) {
    std::cerr << caption << ": " << text << "\n";
  };
  if (!data.LoadReferenceData(program, ui)) {
    return -1;
  }
  long long entries = 0;
  for (const auto& row : flk::nsi::BookFileTable()) {
    if (const auto* book = data.nsiPak()->book(row.Book)) {
      entries += static_cast<long long>(book->size());
    }
  }
  return entries;
}

// The floor: every file of the folder parsed once into a document; counts the parsed files.
long long parseEveryFile(const fs::path& nsiFolder) {
  long long parsed = 0;
  for (const auto& entry : fs::directory_iterator(nsiFolder)) {
    if (entry.is_regular_file()) {
      parsed += flk::xml::loadDocument(entry.path()).document ? 1 : 0;
    }
  }
  return parsed;
}

// The licence query and K008 rebuild run for every registry read, so their cost is printed too.
void reportLicenceReload(const fs::path& program) {
  flk::nsi::ReferenceData data;
  if (!data.LoadReferenceData(program, {})) {
    return;
  }
  const flk::nsi::MemTable codes = data.database().query("select CODE_MO from K008 limit 1");
  if (codes.rowCount() == 0) {
    return;
  }
  const std::string codeMo = codes.text(0, 0);
  const auto start = Clock::now();
  data.ReloadK008(codeMo);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("licences of %s: %zu K008 keys in %.3f s\n", codeMo.c_str(),
              data.nsiPak()->book("K008")->size(), seconds);
  std::printf("derived books: T023 %zu, T024 %zu entries\n", data.nsiPak()->book("T023")->size(),
              data.nsiPak()->book("T024")->size());
}

void printCost(const char* title, const Cost& cost) {
  if (!cost.measured) {
    std::printf("%-34s %s\n", title, "not measured");
    return;
  }
  std::printf("%-34s %8.3f %12.3f %8.1f MB\n", title, cost.wall, cost.cpu,
              static_cast<double>(cost.peakKilobytes) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && std::string_view(argv[1]).starts_with('-'))) {
    std::fprintf(stderr, "usage: nsi_startup_bench [PROGRAM_FOLDER]\n");
    const bool asked = std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h";
    return asked && argc == 2 ? 0 : 2;
  }
  try {
    std::optional<flk::platform::ScratchFolder> generated;
    if (argc < 2) {
      generated.emplace("flk-nsi-bench");
      writeGeneratedReferences(generated->path());
    }
    const fs::path program = generated ? generated->path() : fs::path(argv[1]);
    const fs::path nsiFolder = program / "nsi";
    const Cost loading = inChild([&] { return timed(3, [&] { return loadReferences(program); }); });
    const Cost floor = inChild([&] { return timed(3, [&] { return parseEveryFile(nsiFolder); }); });
    reportLicenceReload(program);
    std::printf("reference folder: %s (%.1f MB of files, %lld parsed)\n", nsiFolder.c_str(),
                static_cast<double>(folderBytes(nsiFolder)) / 1e6, floor.count);
    std::printf("book entries: %lld\n", loading.count);
    std::printf("%-34s %8s %12s %11s\n", "", "wall s", "processor s", "peak");
    printCost("start-up reference loading:", loading);
    printCost("floor: parse every file once:", floor);
    if (loading.measured && floor.measured) {
      std::printf("%-34s %8.2f %12.2f\n", "loading / floor:", loading.wall / floor.wall,
                  loading.cpu / floor.cpu);
    }
    return loading.measured && loading.count >= 0 ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "nsi_startup_bench: " << error.what() << "\n";
    return 2;
  }
}
