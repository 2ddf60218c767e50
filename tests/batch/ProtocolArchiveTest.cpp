/*
 * Runs the program itself with --protocol, in console and in batch mode, and examines the protocol
 * archives it leaves beside its results. readProtocolArchive has Python unpack and parse them, so
 * the packing and the XML encoding are judged by another implementation. The tests pick its lines
 * by position and compare the number of PR elements with the log or with the row counts the batch
 * printed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "BatchTestSupport.h"

namespace flk::batch {
namespace {

namespace fs = std::filesystem;
using test::RunningProgram;
using test::sampleOptions;
using test::writeArchive;

// What an independent reader (python3's zipfile and xml.etree) finds in a protocol archive, one a
// line: the entries, FNAME, FNAME_I, the number of PR elements, whether the bytes hold the
// reference "&#x1F600;", then every COMMENT.
std::vector<std::string> readProtocolArchive(const fs::path& archive) {
  static const char* const kReader = R"(
import sys, zipfile, xml.etree.ElementTree as ET
with zipfile.ZipFile(sys.argv[1]) as z:
    names = z.namelist()
    data = z.read(names[0])
root = ET.fromstring(data)
print(' '.join(names))
print(root.findtext('FNAME'))
print(root.findtext('FNAME_I'))
print(len(root.findall('PR')))
print(b'&#x1F600;' in data)
for pr in root.findall('PR'):
    print(pr.findtext('COMMENT'))
)";
  // The script travels in an environment variable that the shell expands inside double quotes, so
  // its own quotes need no escaping. The single quotes keep a path with spaces together, but the
  // path itself must not hold one. Python's error text joins the output, which lets a failed size
  // assertion print its first line.
  const std::string command = "python3 -c \"$FLK_READER\" '" + archive.string() + "' 2>&1";
  ::setenv("FLK_READER", kReader, 1);
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return lines;
  }
  // The output is gathered whole before it is split, because a block of 4096 bytes can end in the
  // middle of a line.
  std::string text;
  char buffer[4096];
  while (const auto size = fread(buffer, 1, sizeof buffer, pipe)) {
    text.append(buffer, size);
  }
  pclose(pipe);
  std::istringstream read(text);
  for (std::string line; std::getline(read, line);) {
    lines.push_back(line);
  }
  return lines;
}

// Counts newline characters, so a last line without one would not be counted.
std::size_t lineCount(const fs::path& file) {
  const std::string text = flk::test::readFile(file);
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(ProtocolArchive, TheConsoleWritesItBesideItsResultWithOnePrPerJournalRow) {
  const flk::test::TempFolder inbox;
  const flk::test::TempFolder results;
  const fs::path faulty =
      writeArchive(inbox.path(), sampleOptions(1, {"wrong-sum", "unknown-code"}));
  RunningProgram check({faulty.string(), results.path().string(), "-cons", "--protocol"});
  EXPECT_EQ(check.finish(), 0);
  const auto log = results / "HM090001T09_250301.log";
  ASSERT_TRUE(fs::exists(log));
  const auto read = readProtocolArchive(results / "FM090001T09_250301.OMS");
  ASSERT_GE(read.size(), 4u) << (read.empty() ? "" : read[0]);
  EXPECT_EQ(read[0], "FM090001T09_250301.XML");
  EXPECT_EQ(read[1], "FM090001T09_250301");
  EXPECT_EQ(read[2], "HM090001T09_250301");
  // Asking for more than one line first keeps the next comparison from holding for an empty log
  // and an empty protocol.
  EXPECT_GT(lineCount(log), 1u);
  EXPECT_EQ(read[3], std::to_string(lineCount(log)));
}

TEST(ProtocolArchive, ACharacterTheCodePageLacksIsKeptAsAReference) {
  const flk::test::TempFolder inbox;
  const flk::test::TempFolder results;
  // These four bytes are the UTF-8 form of U+1F600, the character whose reference the reader looks
  // for. The protocol takes the same name with the leading H turned into F.
  const std::string name = "HM\xF0\x9F\x98\x80";  // fails the name check, so the run has a row
  flk::test::writeFile(inbox / (name + ".OMS"), "x");
  RunningProgram check(
      {(inbox / (name + ".OMS")).string(), results.path().string(), "--protocol", "-cons"});
  EXPECT_EQ(check.finish(), 0);
  const fs::path protocol = results / "FM\xF0\x9F\x98\x80.OMS";
  const auto read = readProtocolArchive(protocol);
  // Five fixed lines and at least one COMMENT are needed before read[5] may be used.
  ASSERT_GE(read.size(), 6u) << (read.empty() ? "" : read[0]);
  EXPECT_EQ(read[2], name);
  EXPECT_EQ(read[3], "1");
  EXPECT_EQ(read[4], "True");
  EXPECT_EQ(read[5], "Недопустимое имя файла");
}

TEST(ProtocolArchive, TheBatchWritesOneBesideEachResult) {
  const flk::test::TempFolder inbox;
  const flk::test::TempFolder protocols;
  writeArchive(inbox.path(), sampleOptions(1));
  writeArchive(inbox / "sub", sampleOptions(2, {"wrong-sum"}));
  auto oncology = sampleOptions(3);
  oncology.kind = "C";
  writeArchive(inbox.path(), oncology);
  RunningProgram batch({"--batch", inbox.path().string(), protocols.path().string(), "--protocol"});
  batch.finish();
  std::map<std::string, std::string> rows;
  for (const auto& [path, line] : test::archiveLines(batch.lines())) {
    rows[fs::path(path).stem().string()] = line.rows;
  }
  // The lookups below use operator[], which would quietly add an empty entry for an archive that
  // is not in the map.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows["HM090001T09_250301"], "0");
  EXPECT_NE(rows["HM090001T09_250302"], "0");
  const std::pair<fs::path, std::string> expected[] = {
      {protocols / "FM090001T09_250301.OMS", "HM090001T09_250301"},
      {protocols / "sub" / "FM090001T09_250302.OMS", "HM090001T09_250302"},
      // The protocol name is the archive's own name here: the suffix keeps them apart.
      {protocols / "CM090001T09_250303_FLK.OMS", "CM090001T09_250303"},
  };
  for (const auto& [protocol, archiveName] : expected) {
    const auto read = readProtocolArchive(protocol);
    ASSERT_GE(read.size(), 4u) << protocol;
    EXPECT_EQ(read[2], archiveName);
    EXPECT_EQ(read[3], rows[archiveName]) << archiveName;
    // The row count also decides the kind of result: "0" goes with a .pdf and anything else with
    // an .xls, so HM090001T09_250302 must have its .xls in "sub".
    const auto result =
        protocol.parent_path() / (archiveName + (rows[archiveName] == "0" ? ".pdf" : ".xls"));
    EXPECT_TRUE(fs::exists(result)) << result;
  }
}

}  // namespace
}  // namespace flk::batch
