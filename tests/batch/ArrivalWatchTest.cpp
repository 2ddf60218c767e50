/*
 * ArrivalWatch is fed made-up sightings look by look, and the files it releases are compared with
 * those expected. The time of a file and the answer to whether it reads as a zip are both supplied
 * by the tests, so no real waiting or copying is needed. The last test checks isReadableZip itself
 * on real files.
 */
#include <gtest/gtest.h>

#include <set>

#include "TestFolders.h"
#include "batch/ArrivalWatch.h"

namespace flk::batch {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;

// The seconds are just a mark that can be kept or changed between looks; they do not stand for a
// real date.
FileSighting seen(const char* file, std::uintmax_t size, int second) {
  return {file, size, fs::file_time_type(std::chrono::seconds(second))};
}

struct Look {
  std::vector<FileSighting> sightings;
  Paths released;
};

// The watch remembers earlier looks, so the order of the list matters, and a second call carries
// on where the first stopped.
void expectLooks(ArrivalWatch& watch, const std::vector<Look>& looks) {
  for (std::size_t i = 0; i < looks.size(); ++i) {
    EXPECT_EQ(watch.look(looks[i].sightings), looks[i].released) << "look " << i;
  }
}

TEST(ArrivalWatch, AFileIsCompleteOnceTwoLooksInARowAgreeAndAgainWhenItChanges) {
  // The reader accepts everything, so only the comparison of size and time from look to look
  // decides here.
  ArrivalWatch watch(60, [](const fs::path&) { return true; });
  expectLooks(watch, {
                         {{seen("a", 10, 1)}, {}},
                         {{seen("a", 20, 2), seen("b", 5, 1)}, {}},  // a still growing, b new
                         {{seen("a", 20, 2), seen("b", 5, 1)}, {"a", "b"}},
                         {{seen("a", 20, 2), seen("b", 5, 1)}, {}},  // unchanged: not again
                         {{seen("a", 20, 2), seen("b", 9, 3)}, {}},  // b replaced after its check
                         {{seen("a", 20, 2), seen("b", 9, 3)}, {"b"}},
                         {{seen("a", 20, 2), seen("b", 9, 4)}, {}},  // only touched: its time
                         {{seen("a", 20, 2), seen("b", 9, 4)}, {"b"}},
                         {{seen("c", 7, 4)}, {}},
                         {{seen("c", 7, 5)}, {}},  // touched again: not settled yet
                         {{}, {}},                 // gone for a look: starts over
                         {{seen("c", 7, 5)}, {}},
                         {{seen("c", 7, 5)}, {"c"}},
                     });
}

TEST(ArrivalWatch, AnUnchangedFileWaitsUntilItReadsAsAZipOrThePatienceEnds) {
  std::set<fs::path> readable;
  // The set is captured by reference, so a name added between looks changes the answer of the
  // watch already running.
  ArrivalWatch watch(3, [&](const fs::path& file) { return readable.contains(file); });
  expectLooks(watch, {
                         {{seen("half", 10, 1), seen("broken", 4, 1)}, {}},
                         {{seen("half", 10, 1), seen("broken", 4, 1)}, {}},
                         {{seen("half", 10, 1), seen("broken", 4, 1)}, {}},
                     });
  readable.insert("half");  // the copy went on and is whole now
  // For broken this is the third unchanged look after its first, which uses up the patience of 3,
  // so it is released unreadable. half has a new size and must be seen unchanged once more, which
  // happens in the next look.
  expectLooks(watch, {
                         {{seen("half", 20, 2), seen("broken", 4, 1)}, {"broken"}},
                         {{seen("half", 20, 2)}, {"half"}},
                     });
}

TEST(ArrivalWatch, AZipCutShortIsNotReadable) {
  const flk::test::TempFolder folder;
  flk::test::writeZip(folder / "whole.OMS",
                      {{"HM1.xml", std::string(4000, 'x')}, {"LM1.xml", std::string(3000, 'y')}});
  const std::string bytes = flk::test::readFile(folder / "whole.OMS");
  flk::test::writeFile(folder / "half.OMS", bytes.substr(0, bytes.size() / 2));
  // A zip keeps its directory and closing record at the end. That record takes at least 22 bytes,
  // so losing 10 spoils it although all file data is there.
  flk::test::writeFile(folder / "all-but-the-end.OMS", bytes.substr(0, bytes.size() - 10));
  flk::test::writeFile(folder / "empty.OMS", "");
  EXPECT_TRUE(isReadableZip(folder / "whole.OMS"));
  // The last name was not written at all: a missing file has to answer false as well.
  for (const char* cut : {"half.OMS", "all-but-the-end.OMS", "empty.OMS", "missing.OMS"}) {
    EXPECT_FALSE(isReadableZip(folder / cut)) << cut;
  }
}

}  // namespace
}  // namespace flk::batch
