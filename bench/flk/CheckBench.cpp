// Measures a console check of a generated main-registry archive.
//
//   flk_check_bench [RECORDS]
//
// Writes the generator's reference set and an archive of RECORDS records (100,000 when not
// given) into a temporary program folder, then times, each as the best of three runs:
//   - unpacking the archive and parsing its XML files alone,
//   - the logical check of the parsed main file alone (personal-data table, walk, totals),
//   - the whole check run (unpacking, reading, logical checks of both files, journal).
// It prints records per second of the whole check and its ratio to unpacking and parsing.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "flk/PersonalTable.h"
#include "flk_zorn200/FlkZorn200.h"
#include "flk_zorn200/LogicalRoads.h"
#include "gen/ReferenceSet.h"
#include "gen/SampleArchive.h"
#include "nsi/ReferenceData.h"
#include "nsi/WireReferenceData.h"
#include "shell/ArchiveUnpacker.h"
#include "shell/CheckSession.h"
#include "shell/RecordingHost.h"

namespace {

using Clock = std::chrono::steady_clock;

// Wall-clock and processor seconds, each the best of three runs; on a busy machine the processor
// time is the steadier figure.
struct Cost {
  double wall = 1e300;
  double cpu = 1e300;
};

Cost costOf(const std::function<void()>& work) {
  Cost best;
  for (int run = 0; run < 3; ++run) {
    const auto start = Clock::now();
    const std::clock_t cpuStart = std::clock();
    work();
    best.cpu = std::min(best.cpu, static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    best.wall = std::min(best.wall, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

long peakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// Ignores every finding; the journal of the session is what the whole run counts.
class NullJournal : public flk::zorn200::FlkJournal {
 public:
  void SetCurrentNode(flk::xml::Node) override {}
  void writeLog(const std::string&, flk::base::JournalCode, const flk::base::LogicalControl*,
                const std::string&) override {
    ++rows;
  }
  int rows = 0;
};

}  // namespace

// The record count the command line asks for; none for help or a text that is not a count.
std::optional<int> recordCount(int argc, char** argv) {
  if (argc < 2) {
    return 100000;
  }
  const std::string_view text = argv[1];
  int records = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), records);
  if (argc > 2 || error != std::errc() || end != text.data() + text.size() || records < 1) {
    return std::nullopt;
  }
  return records;
}

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const std::optional<int> count = recordCount(argc, argv);
  if (!count) {
    std::fprintf(stderr,
                 "usage: flk_check_bench [RECORDS]  (a positive number, 100000 when not given)\n");
    return argc > 1 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")
               ? 0
               : 2;
  }
  const int records = *count;
  const fs::path folder =
      fs::temp_directory_path() / ("flk-check-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);

  auto start = Clock::now();
  flk::gen::writeReferenceSet(folder / "nsi");
  flk::gen::RegistryOptions options;
  options.records = records;
  options.seed = 11;
  const flk::gen::WrittenArchive written = flk::gen::writeSampleArchive(folder / "in", options);
  std::printf("generated %d records in %.2f s: %s (%ju bytes)\n", records,
              std::chrono::duration<double>(Clock::now() - start).count(),
              written.archive.filename().c_str(), fs::file_size(written.archive));

  const fs::path unpacked = folder / "unpacked";
  const Cost parse = costOf([&] {
    fs::remove_all(unpacked);
    fs::create_directories(unpacked);
    flk::shell::UnpackError error;
    if (!flk::shell::unpackArchive(written.archive, unpacked, error)) {
      std::fprintf(stderr, "unpacking failed: %s\n", error.text.c_str());
    }
    for (const std::string& name : written.entries) {
      const auto loaded = flk::xml::loadDocument(unpacked / name);
      if (!loaded.document) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), loaded.error.c_str());
      }
    }
  });
  std::uintmax_t xmlBytes = 0;
  for (const std::string& name : written.entries) {
    xmlBytes += fs::file_size(unpacked / name);
  }

  flk::shell::RecordingHost host;
  flk::shell::CheckSession session(host, folder, true);
  flk::nsi::ReferenceData referenceData;
  flk::nsi::wireReferenceData(session, referenceData);
  flk::zorn200::installLogicalRoads(session, referenceData);
  if (!session.FormCreate()) {
    std::fprintf(stderr, "reference loading failed\n");
    return 1;
  }

  const Cost personsCost = costOf([&] {
    const flk::logic::PersonalTable table =
        flk::logic::LoadPersonalTable(unpacked / written.personalFile);
  });
  auto mainDocument = flk::xml::loadDocument(unpacked / written.mainFile);
  NullJournal journal;
  const Cost walk = costOf([&] {
    const flk::logic::PersonalTable persons =
        flk::logic::LoadPersonalTable(unpacked / written.personalFile);
    flk::zorn200::TFlkZorn200 flk("", fs::path(written.mainFile).stem().string(),
                                  mainDocument.document.get(), &persons, referenceData.nsiPak(), {},
                                  journal);
    flk.InitVars();
    flk.SetRegionCode(9);
    flk.SetCurrentDateTime(flk::platform::now());
    flk.ExecuteFLK();
  });
  mainDocument.document.reset();

  std::size_t journalRows = 0;
  const Cost whole = costOf([&] {
    session.BeginCheck(written.archive.string());
    journalRows = session.journal().size();
  });
  session.FormClose();

  std::printf("XML of the archive: %.1f MB\n", static_cast<double>(xmlBytes) / 1e6);
  std::printf("                                   wall s   processor s\n");
  std::printf("unpack + parse alone:            %8.3f %12.3f\n", parse.wall, parse.cpu);
  std::printf(
      "logical check of the main file:  %8.3f %12.3f  (persons read, walk, totals; %d rows)\n",
      walk.wall, walk.cpu, journal.rows / 3);
  std::printf("  of it the personal-data table: %8.3f %12.3f\n", personsCost.wall, personsCost.cpu);
  std::printf("whole check run:                 %8.3f %12.3f  (%zu journal rows)\n", whole.wall,
              whole.cpu, journalRows);
  std::printf("records per second (whole run):  %8.0f %12.0f\n", records / whole.wall,
              records / whole.cpu);
  std::printf("whole run / (unpack + parse):    %8.2f %12.2f\n", whole.wall / parse.wall,
              whole.cpu / parse.cpu);
  std::printf("peak resident memory:     %ld MB\n", peakResidentMegabytes());
  fs::remove_all(folder);
  return 0;
}
