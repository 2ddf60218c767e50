#include <gtest/gtest.h>

#include "batch/ConsoleBatch.h"

namespace flk::batch {
namespace {

TEST(BatchArguments, FoldersJobsAndWatch) {
  struct Case {
    std::vector<std::string> arguments;
    bool parses;
    std::size_t jobs;
    bool watch;
  };
  const Case cases[] = {
      {{"in", "out"}, true, 4, false},
      {{"in", "out", "--jobs", "1"}, true, 1, false},
      {{"--watch", "in", "--jobs", "12", "out"}, true, 12, true},
      {{"in"}, false, 0, false},
      {{"in", "out", "more"}, false, 0, false},
      {{"in", "out", "--jobs"}, false, 0, false},
      {{"in", "out", "--jobs", "0"}, false, 0, false},
      {{"in", "out", "--jobs", "2x"}, false, 0, false},
      {{"in", "out", "--fast"}, false, 0, false},
  };
  for (const auto& c : cases) {
    std::string problem;
    const auto options = parseBatchArguments(c.arguments, 4, problem);
    ASSERT_EQ(options.has_value(), c.parses) << c.arguments.size() << " " << problem;
    if (options) {
      EXPECT_EQ(options->folder, "in");
      EXPECT_EQ(options->resultFolder, "out");
      EXPECT_EQ(options->jobs, c.jobs);
      EXPECT_EQ(options->watch, c.watch);
    } else {
      EXPECT_FALSE(problem.empty());
    }
  }
}

}  // namespace
}  // namespace flk::batch
