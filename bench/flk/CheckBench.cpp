// Measures a console check of a generated main-registry archive against its floor.
//
//   flk_check_bench [RECORDS] [--folder DIR] [--no-floor]
//
// Writes the generator's full-size reference set and an archive of RECORDS records (100,000 when
// not given) into a program folder (DIR when given, where a set and an archive written before
// are used again; a temporary folder otherwise), then measures, each in a process of its own so
// that each has its own peak resident memory:
//   - start-up: the reference loading of a console session,
//   - the floor: the program parse_ref, which inflates each entry of the archive into memory and
//     parses it into a whole document with pugixml's defaults, nothing else (left out with
//     --no-floor, for registries whose whole documents would not fit in memory),
//   - the opening scans of the main and personal-data files (where each record lies),
//   - the logical check of the main file alone (personal-data table, walk, totals), with the
//     staff table a check run read,
//   - the whole check run (unpacking, reading, logical checks of both files, journal).
// Times are the best of three runs, as wall-clock and processor seconds; on a busy machine the
// processor time is the steadier figure. Every figure is also given as its ratio to the floor of
// the same run.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "PhaseCost.h"
#include "gen/ReferenceSet.h"
#include "gen/SampleArchive.h"
#include "logic/PersonalTable.h"
#include "nsi/ReferenceData.h"
#include "nsi/WireReferenceData.h"
#include "platform/ScratchFolder.h"
#include "reading/ReadingRoads.h"
#include "shell/ArchiveUnpacker.h"
#include "shell/CheckSession.h"
#include "shell/RecordingHost.h"
#include "xml/RecordFile.h"
#include "zorn200/FlkZorn200.h"
#include "zorn200/LogicalRoads.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using flk::bench::Cost;
using flk::bench::inChild;
using flk::bench::timed;

// Ignores every finding but counts them.
class CountingJournal : public flk::zorn200::FlkJournal {
 public:
  void SetCurrentNode(flk::xml::Node) override {}
  void writeLog(const std::string&, flk::base::JournalCode, const flk::base::LogicalControl*,
                const std::string&) override {
    ++rows;
  }
  long long rows = 0;
};

struct Arguments {
  int records = 100000;
  fs::path folder;
  bool floor = true;
};

std::optional<Arguments> parseArguments(int argc, char** argv) {
  Arguments arguments;
  bool counted = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view text = argv[i];
    if (text == "--no-floor") {
      arguments.floor = false;
    } else if (text == "--folder" && i + 1 < argc) {
      arguments.folder = argv[++i];
    } else {
      int records = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), records);
      if (counted || error != std::errc() || end != text.data() + text.size() || records < 1) {
        return std::nullopt;
      }
      arguments.records = records;
      counted = true;
    }
  }
  return arguments;
}

// The archive of the folder: the one written before when there is one.
fs::path prepare(const fs::path& folder, int records) {
  const auto start = Clock::now();
  if (!fs::exists(folder / "nsi")) {
    flk::gen::ReferenceSetOptions referenceOptions;
    referenceOptions.fullSize = true;
    flk::gen::writeReferenceSet(folder / "nsi", referenceOptions);
  }
  const fs::path archiveFolder = folder / ("in-" + std::to_string(records));
  fs::path archive;
  if (fs::exists(archiveFolder)) {
    for (const auto& entry : fs::directory_iterator(archiveFolder)) {
      archive = entry.path().extension() == ".OMS" ? entry.path() : archive;
    }
  }
  if (archive.empty()) {
    flk::gen::RegistryOptions options;
    options.records = records;
    options.seed = 11;
    archive = flk::gen::writeSampleArchive(archiveFolder, options).archive;
  }
  std::printf("prepared %d records in %.2f s: %s (%ju bytes)\n", records,
              std::chrono::duration<double>(Clock::now() - start).count(),
              archive.filename().c_str(), fs::file_size(archive));
  return archive;
}

// The unpacked XML file whose name starts with the letter; the main file for none.
fs::path unpackedFile(const fs::path& folder, char letter) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const char first = entry.path().filename().string().front();
    if (letter != '\0' ? first == letter : first != 'L' && first != 'V') {
      return entry.path();
    }
  }
  return {};
}

// A console session over the folder's reference set.
struct Session {
  explicit Session(const fs::path& folder) : session(host, folder, true) {
    flk::nsi::wireReferenceData(session, referenceData);
    formatReading = flk::reading::installReadingRoads(session, referenceData);
    flk::zorn200::installLogicalRoads(session, referenceData);
  }
  flk::shell::RecordingHost host;
  flk::shell::CheckSession session;
  flk::nsi::ReferenceData referenceData;
  // The program's roads: the personal-data file is read person by person, as in a real run.
  std::shared_ptr<flk::reading::FormatReading> formatReading;
};

void printHeading() {
  std::printf("%-34s %8s %8s %8s | %6s %6s %6s | %10s\n", "", "wall s", "proc s", "peak MB", "wall",
              "proc", "peak", "records/s");
  std::printf("%-34s %26s | %20s |\n", "", "", "ratio to the floor");
}

// One phase's figures, each beside its ratio to the floor of the same run.
struct Figures {
  int records;
  Cost floor;

  void print(const char* title, const Cost& cost, const std::string& note = {}) const {
    if (!cost.measured) {
      std::printf("%-34s %s\n", title, "not measured");
      return;
    }
    const double perSecond = records / cost.wall;
    std::printf("%-34s %8.3f %8.3f %8ld", title, cost.wall, cost.cpu, cost.peakMegabytes());
    if (floor.measured) {
      std::printf(
          " | %6.2f %6.2f %6.2f | %10.0f", cost.wall / floor.wall, cost.cpu / floor.cpu,
          static_cast<double>(cost.peakKilobytes) / static_cast<double>(floor.peakKilobytes),
          perSecond);
    } else {
      std::printf(" | %20s | %10.0f", "", perSecond);
    }
    std::printf("  %s\n", note.c_str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Arguments> arguments = parseArguments(argc, argv);
  if (!arguments) {
    std::fprintf(stderr, "usage: flk_check_bench [RECORDS] [--folder DIR] [--no-floor]\n");
    return argc > 1 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")
               ? 0
               : 2;
  }
  const int records = arguments->records;
  std::optional<flk::platform::ScratchFolder> scratch;
  if (arguments->folder.empty()) {
    scratch.emplace("flk-check-bench");
  }
  const fs::path folder = scratch ? scratch->path() : arguments->folder;
  fs::create_directories(folder);
  const fs::path archive = prepare(folder, records);
  const fs::path unpacked = folder / ("unpacked-" + std::to_string(getpid()));

  const Cost startup = inChild([&] {
    return timed(3, [&] {
      Session session(folder);
      return session.session.FormCreate() ? 0LL : -1LL;
    });
  });
  flk::shell::UnpackError unpackError;
  fs::create_directories(unpacked);
  flk::shell::unpackArchive(archive, unpacked, unpackError);
  std::uintmax_t xmlBytes = 0;
  for (const auto& entry : fs::directory_iterator(unpacked)) {
    xmlBytes += entry.file_size();
  }
  Cost floor;
  if (arguments->floor) {
    floor = flk::bench::programCost(3, {PARSE_REF_PATH, archive.c_str()});
  }

  Session bench(folder);
  if (!bench.session.FormCreate()) {
    std::fprintf(stderr, "reference loading failed\n");
    return 1;
  }
  const Cost whole = inChild([&] {
    return timed(3, [&] {
      bench.session.BeginCheck(archive.string());
      return static_cast<long long>(bench.session.journal().size());
    });
  });
  const Cost walk = inChild([&] {
    // The staff table is what a check run reads from the archive's staff file.
    bench.session.BeginCheck(archive.string());
    const fs::path mainFile = unpackedFile(unpacked, '\0');
    return timed(3, [&] {
      const flk::logic::PersonalTable persons =
          flk::logic::LoadPersonalTable(unpackedFile(unpacked, 'L'));
      flk::xml::RecordFile file;
      if (!file.open(mainFile, "ZAP")) {
        return -1LL;
      }
      CountingJournal journal;
      flk::zorn200::TFlkZorn200 flk("", mainFile.stem().string(), &file.head(), &persons,
                                    bench.referenceData.nsiPak(), {}, journal);
      flk.InitVars();
      flk.SetRegionCode(flk::logic::kServedRegion);
      flk.SetCurrentDateTime(flk::platform::now());
      flk.SetIsInitSum(false);
      flk.SetVTbl(&bench.session.state().tblV);
      flk.SetRecordFile(&file);
      flk.ExecuteFLK();
      return journal.rows;
    });
  });
  // What opening the two registry files costs before their records are read: the scan that
  // notes where each record lies.
  const Cost opening = inChild([&] {
    return timed(3, [&] {
      long long noted = 0;
      for (const auto& [letter, recordName] : {std::pair{'\0', "ZAP"}, std::pair{'L', "PERS"}}) {
        flk::xml::RecordFile file;
        noted += file.open(unpackedFile(unpacked, letter), recordName)
                     ? static_cast<long long>(file.recordCount())
                     : 0;
      }
      return noted;
    });
  });
  bench.session.FormClose();
  fs::remove_all(unpacked);

  std::printf("XML of the archive: %.1f MB, %d records\n", static_cast<double>(xmlBytes) / 1e6,
              records);
  printHeading();
  const Figures figures{records, floor};
  figures.print("floor (inflate + parse in memory):", floor);
  figures.print("whole check run:", whole, std::to_string(whole.count) + " journal rows");
  figures.print("logical check of the main file:", walk, std::to_string(walk.count) + " rows");
  figures.print("opening scans (main + persons):", opening,
                std::to_string(opening.count) + " records noted");
  figures.print("start-up (full reference set):", startup);
  return 0;
}
