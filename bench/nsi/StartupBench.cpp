// Measures the reference loading of start-up: licence tables, memory tables and the book set.
//
//   nsi_startup_bench [PROGRAM_FOLDER]
//
// PROGRAM_FOLDER holds the folder nsi. Without it, the generator's full-size reference set is
// written into a temporary program folder first (when the generator was built).
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "nsi/BookFileTable.h"
#include "nsi/ReferenceData.h"

namespace {

long peakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::filesystem::path generatedProgramFolder() {
#ifdef FLKGEN_PATH
  if (!std::filesystem::exists(FLKGEN_PATH)) {
    throw std::runtime_error("build the generator first (target flkgen): " FLKGEN_PATH);
  }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("flk-nsi-bench-" + std::to_string(getpid()));
  const std::string command =
      std::string("\"") + FLKGEN_PATH + "\" nsi \"" + (folder / "nsi").string() + "\" --full";
  if (std::system(command.c_str()) != 0) {
    throw std::runtime_error("the generator failed: " + command);
  }
  return folder;
#else
  throw std::runtime_error("no program folder given and the generator was not built");
#endif
}

std::uintmax_t folderBytes(const std::filesystem::path& folder) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      bytes += entry.file_size();
    }
  }
  return bytes;
}

// The licence query and K008 rebuild run for every registry read, so their cost is printed too.
void reportLicenceReload(flk::nsi::ReferenceData& data) {
  const flk::nsi::MemTable codes = data.database().query("select CODE_MO from K008 limit 1");
  if (codes.rowCount() == 0) {
    return;
  }
  const std::string codeMo = codes.text(0, 0);
  const auto start = std::chrono::steady_clock::now();
  data.ReloadK008(codeMo);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("licences of %s: %zu K008 keys in %.3f s\n", codeMo.c_str(),
              data.nsiPak()->book("K008")->size(), seconds);
  std::printf("derived books: T023 %zu, T024 %zu entries\n", data.nsiPak()->book("T023")->size(),
              data.nsiPak()->book("T024")->size());
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const bool generated = argc < 2;
    const std::filesystem::path program = generated ? generatedProgramFolder() : argv[1];
    const long baseline = peakResidentKilobytes();
    const auto start = std::chrono::steady_clock::now();
    flk::nsi::ReferenceData data;
    int messages = 0;
    flk::nsi::ReferenceLoadUi ui;
    ui.showMessage = [&messages](std::string_view caption, std::string_view text) {
      ++messages;
      std::cerr << caption << ": " << text << "\n";
    };
    const bool loaded = data.LoadReferenceData(program, ui);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto started = std::chrono::steady_clock::now();
    std::size_t entries = 0;
    for (const auto& row : flk::nsi::BookFileTable()) {
      if (const auto* book = loaded ? data.nsiPak()->book(row.Book) : nullptr) {
        entries += book->size();
      }
    }
    const double countSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (loaded) {
      reportLicenceReload(data);
    }
    std::printf("reference folder: %s (%.1f MB of files)\n", (program / "nsi").string().c_str(),
                static_cast<double>(folderBytes(program / "nsi")) / 1e6);
    std::printf("loaded: %s, messages: %d\n", loaded ? "yes" : "no", messages);
    std::printf("book entries: %zu (counted in %.3f s)\n", entries, countSeconds);
    std::printf("start-up reference loading: %.3f s\n", seconds);
    std::printf("peak resident memory: %.1f MB (%.1f MB before loading)\n",
                static_cast<double>(peakResidentKilobytes()) / 1024.0,
                static_cast<double>(baseline) / 1024.0);
    if (generated) {
      std::filesystem::remove_all(program);
    }
    return loaded ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "nsi_startup_bench: " << error.what() << "\n";
    return 2;
  }
}
