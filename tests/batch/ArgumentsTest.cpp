/*
 * Command lines are parsed from tables with a fixed core count, so the results do not depend on
 * the machine. The first tests compare the parsed options or require a refusal with a text; the
 * kinds test goes on to use the parsed archive filter on file names. The last test covers how a
 * path is escaped for a line of output.
 */
#include <gtest/gtest.h>

#include "batch/ConsoleBatch.h"

namespace flk::batch {
namespace {

TEST(BatchArguments, FoldersJobsAndSwitches) {
  struct Case {
    std::vector<std::string> arguments;
    // When this is false the remaining values of the row are not compared.
    bool parses;
    std::size_t jobs;
    bool watch;
    bool protocol;
  };
  // Four cores: one job per core by default, at most sixteen.
  const Case cases[] = {
      {{"in", "out"}, true, 4, false, false},
      {{"in", "out", "--jobs", "1"}, true, 1, false, false},
      {{"--watch", "in", "--jobs", "12", "out"}, true, 12, true, false},
      {{"in", "out", "--jobs", "16", "--protocol"}, true, 16, false, true},
      {{"in", "out", "--jobs", "17"}, false, 0, false, false},
      {{"in", "out", "--jobs", "99999999999"}, false, 0, false, false},
      {{"in", "out", "--jobs", "99999999999999999999999"}, false, 0, false, false},
      {{"in"}, false, 0, false, false},
      {{"in", "out", "more"}, false, 0, false, false},
      {{"in", "out", "--jobs"}, false, 0, false, false},
      {{"in", "out", "--jobs", "0"}, false, 0, false, false},
      {{"in", "out", "--jobs", "2x"}, false, 0, false, false},
      {{"in", "out", "--fast"}, false, 0, false, false},
      {{"in", "out", "--kinds"}, false, 0, false, false},
  };
  for (const auto& c : cases) {
    std::string problem;
    const auto options = parseBatchArguments(c.arguments, 4, problem);
    // This has to be fatal: with a wrong answer the checks below would judge the row by the wrong
    // branch.
    ASSERT_EQ(options.has_value(), c.parses) << c.arguments.size() << " " << problem;
    if (options) {
      EXPECT_EQ(options->folder, "in");
      EXPECT_EQ(options->resultFolder, "out");
      EXPECT_EQ(options->jobs, c.jobs);
      EXPECT_EQ(options->watch, c.watch);
      EXPECT_EQ(options->protocol, c.protocol);
    } else {
      // A refusal has to come with a text for the user.
      EXPECT_FALSE(problem.empty());
    }
  }
}

TEST(BatchArguments, TheCapNamesItsLimit) {
  std::string problem;
  // The limit is four jobs a core, so two cores allow 8 and 9 is refused. With the four cores used
  // above, 16 passes and 17 does not.
  EXPECT_FALSE(parseBatchArguments({"in", "out", "--jobs", "9"}, 2, problem));
  EXPECT_NE(problem.find("8"), std::string::npos) << problem;
}

TEST(BatchArguments, KindsNarrowTheArchivesTaken) {
  const char* const names[] = {
      "HM090001T09_250301.OMS", "HS090001T09_250301.oms",  "CM090001T09_250301.OMS",
      "TM090001T09_250301.OMS", "DPM090001T09_250301.OMS", "DVM090001T09_250301.OMS",
  };
  struct Case {
    const char* kinds;  // null: no --kinds
    // The flags match the names by position, one for each of the six files.
    std::vector<bool> taken;
  };
  // Case does not matter, either in the list or in the file ending. D alone covers both DP and DV
  // archives, while DV takes just the latter.
  const Case cases[] = {
      {nullptr, {true, true, true, true, true, true}},
      {"H", {true, true, false, false, false, false}},
      {"c,t", {false, false, true, true, false, false}},
      {"D", {false, false, false, false, true, true}},
      {"DV,H", {true, true, false, false, false, true}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments{"in", "out"};
    // Leaving the switch out takes all kinds, whereas an empty list after it is refused below.
    if (c.kinds != nullptr) {
      arguments.insert(arguments.end(), {"--kinds", c.kinds});
    }
    std::string problem;
    const auto options = parseBatchArguments(arguments, 1, problem);
    ASSERT_TRUE(options) << problem;
    for (std::size_t i = 0; i < std::size(names); ++i) {
      EXPECT_EQ(options->archives.matches(names[i]), c.taken[i])
          << (c.kinds ? c.kinds : "all") << " " << names[i];
    }
  }
  // Refused are an empty list, unknown kinds, an empty item between commas, a kind with the sender
  // letter attached, and a blank used as separator.
  for (const char* refused : {"", "X", "H,,C", "HM", "DX", "H C"}) {
    std::string problem;
    EXPECT_FALSE(parseBatchArguments({"in", "out", "--kinds", refused}, 1, problem)) << refused;
    EXPECT_FALSE(problem.empty());
  }
}

TEST(BatchOutput, PathsKeepOneLineOfThreeFields) {
  // A tab or line break inside a path would split the output line. The backslash itself is
  // doubled, so a real tab and a typed backslash with a t stay distinct.
  const std::pair<std::string, std::string> cases[] = {
      {"/in/HM1.OMS", "/in/HM1.OMS"},
      {"/in/a\tb/HM1.OMS", "/in/a\\tb/HM1.OMS"},
      {"/in/a\nb\r/HM1.OMS", "/in/a\\nb\\r/HM1.OMS"},
      {"/in/a\\tb/HM1.OMS", "/in/a\\\\tb/HM1.OMS"},
  };
  for (const auto& [path, field] : cases) {
    EXPECT_EQ(outputField(path), field);
  }
}

}  // namespace
}  // namespace flk::batch
