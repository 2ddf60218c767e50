#include <gtest/gtest.h>

#include "batch/ArrivalWatch.h"

namespace flk::batch {
namespace {

namespace fs = std::filesystem;

FileSighting seen(const char* file, std::uintmax_t size, int second) {
  return {file, size, fs::file_time_type(std::chrono::seconds(second))};
}

TEST(ArrivalWatch, AFileIsCompleteOnceTwoLooksInARowAgreeAndIsReleasedOnce) {
  ArrivalWatch watch;
  using Paths = std::vector<fs::path>;
  // Each look: what it sees and what it releases.
  const std::vector<std::pair<std::vector<FileSighting>, Paths>> looks = {
      {{seen("a", 10, 1)}, {}},
      {{seen("a", 20, 2), seen("b", 5, 1)}, {}},  // a still growing, b new
      {{seen("a", 20, 2), seen("b", 5, 1)}, {"a", "b"}},
      {{seen("a", 20, 2), seen("b", 9, 3)}, {}},  // released files are never released again
      {{seen("c", 7, 4)}, {}},
      {{seen("c", 7, 5)}, {}},  // touched again: not settled yet
      {{}, {}},                 // gone for a look: starts over
      {{seen("c", 7, 5)}, {}},
      {{seen("c", 7, 5)}, {"c"}},
  };
  for (std::size_t i = 0; i < looks.size(); ++i) {
    EXPECT_EQ(watch.look(looks[i].first), looks[i].second) << "look " << i;
  }
}

}  // namespace
}  // namespace flk::batch
