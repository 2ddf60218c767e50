/*
 * Checks which files unpackArchive takes from a zip and how it applies its limits on total size,
 * single file size and compression ratio. Each test writes an archive, unpacks it through a small
 * wrapper, and compares the outcome, the reason given and the files left in the target folder. The
 * limits are tested both against the sizes an archive states and against the bytes that actually
 * come out.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TestFolders.h"
#include "platform/FileSearch.h"
#include "shell/ArchiveUnpacker.h"

namespace flk::shell {
namespace {

// Names are kept in the order findFiles returns them, and the comparisons depend on that order.
std::vector<std::string> filesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& file : platform::findFiles(folder, "*")) {
    names.push_back(file.filename().string());
  }
  return names;
}

struct Refusal {
  bool unpacked;
  UnpackError error;
};

Refusal unpack(const std::filesystem::path& archive, const std::filesystem::path& folder,
               const UnpackLimits& limits) {
  Refusal result;
  result.unpacked = unpackArchive(archive, folder, result.error, limits);
  return result;
}

TEST(Unpacking, BoundsOfTheArchiveOfAFileAndOfItsRatioNameTheReason) {
  struct Case {
    const char* what;
    std::string content;  // of a.xml, beside a small b.xml
    UnpackLimits limits;
    std::string detail;  // empty: unpacked
  };
  // The bounds are inclusive: a 5000-byte file passes an entry limit of 5000 and fails at 4999.
  // The ratio counts only for files larger than ratioFree, so the same 5000 letters are refused
  // with 1000 and pass with the default. At 200 to 1, 5000 bytes are too many once they are packed
  // into fewer than 25.
  const Case cases[] = {
      {"within every bound", test::scatteredText(5000), {}, ""},
      {"all files past the archive's bound",
       test::scatteredText(5000),
       {.total = 4000},
       "архив в распакованном виде больше 4000 байт"},
      {"one file past a file's bound",
       test::scatteredText(5000),
       {.entry = 4999},
       "файл a.xml в распакованном виде больше 4999 байт"},
      {"a file at a file's bound", test::scatteredText(5000), {.entry = 5000}, ""},
      {"a file inflating far beyond what XML does",
       std::string(5000, 'a'),
       {.ratioFree = 1000},
       "файл a.xml сжат в архиве более чем в 200 раз"},
      {"a short file of one letter repeated", std::string(5000, 'a'), {}, ""},
  };
  for (const Case& c : cases) {
    const test::TempFolder folder;
    test::writeZip(folder / "a.zip", {{"a.xml", c.content}, {"b.xml", "b"}});
    std::filesystem::create_directories(folder / "out");
    const Refusal result = unpack(folder / "a.zip", folder / "out", c.limits);
    EXPECT_EQ(result.unpacked, c.detail.empty()) << c.what;
    EXPECT_EQ(result.error.detail, c.detail) << c.what;
    // The flag stays false because the archive is to blame, not the work folder.
    EXPECT_FALSE(result.error.workFolder) << c.what;
    // A refusal leaves nothing behind, not even b.xml, which breaks no limit on its own.
    const std::vector<std::string> left =
        c.detail.empty() ? std::vector<std::string>{"a.xml", "b.xml"} : std::vector<std::string>{};
    EXPECT_EQ(filesIn(folder / "out"), left) << c.what;
  }
}

// Sets the size every entry states of itself, in its local header and in the central directory.
void misstateSizes(const std::filesystem::path& archive, std::uint32_t size) {
  std::string bytes = test::readFile(archive);
  const auto patch = [&bytes, size](const std::string& signature, std::size_t offset) {
    for (auto at = bytes.find(signature); at != std::string::npos;
         at = bytes.find(signature, at + 1)) {
      for (std::size_t i = 0; i < 4; ++i) {
        // Zip stores numbers with the lowest byte first, so 100 is written as 64 00 00 00 in hex.
        bytes[at + offset + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
      }
    }
  };
  // The uncompressed size lies 22 bytes into a local header and 24 bytes into a central directory
  // entry. Overwriting in place keeps the length, so the offsets stored in the archive stay valid.
  patch(std::string("PK\x03\x04", 4), 22);
  patch(std::string("PK\x01\x02", 4), 24);
  test::writeFile(archive, bytes);
}

// The sizes an archive states refuse it before any file is made: the work folder here can take
// none, so a refusal after the first write would blame the folder. An archive that misstates
// them is refused by the bytes that really come out.
TEST(Unpacking, SizesRefuseByWhatTheArchiveStatesOrElseByWhatComesOut) {
  const test::TempFolder folder;
  test::writeZip(folder / "stated.zip", {{"a.xml", std::string(1 << 20, ' ')}});
  test::writeZip(folder / "misstated.zip", {{"a.xml", std::string(1 << 20, ' ')}});
  // 100 is below each limit of 4000 used here, so the stated size alone gives no ground for
  // refusal.
  misstateSizes(folder / "misstated.zip", 100);
  test::writeFile(folder / "not a folder", "");
  std::filesystem::create_directories(folder / "out");
  struct Case {
    UnpackLimits limits;
    std::string detail;
  };
  // Each row tightens one limit, so the reason shows which one acted. A megabyte of blanks
  // deflates to roughly a thousandth of its size, far past 200 to 1.
  const Case cases[] = {
      {{.total = 4000}, "архив в распакованном виде больше 4000 байт"},
      {{.entry = 4000}, "файл a.xml в распакованном виде больше 4000 байт"},
      {{.ratioFree = 4000}, "файл a.xml сжат в архиве более чем в 200 раз"},
  };
  for (const Case& c : cases) {
    const Refusal stated = unpack(folder / "stated.zip", folder / "not a folder", c.limits);
    EXPECT_FALSE(stated.unpacked);
    EXPECT_EQ(stated.error.detail, c.detail);
    EXPECT_FALSE(stated.error.workFolder) << stated.error.text;
    const Refusal misstated = unpack(folder / "misstated.zip", folder / "out", c.limits);
    EXPECT_FALSE(misstated.unpacked);
    EXPECT_EQ(misstated.error.detail, c.detail) << misstated.error.text;
    // The output written before the limit was reached has been removed.
    EXPECT_EQ(filesIn(folder / "out"), std::vector<std::string>{});
  }
}

TEST(Unpacking, OnlyTheRegistryFilesAreUnpackedAndBound) {
  const test::TempFolder folder;
  // The two XML entries hold 2 bytes together. The PDF alone would exceed both size limits and the
  // padding would also break the ratio, so success shows that skipped entries are not counted. The
  // extension matches in either case, and the folder entry is passed over.
  test::writeZip(folder / "a.zip", {{"HM.xml", "x"},
                                    {"in/LM.XML", "y"},
                                    {"scan.pdf", test::scatteredText(5000)},
                                    {"padding.bin", std::string(1 << 20, ' ')},
                                    {"notes.txt", "z"},
                                    {"in/", ""}});
  std::filesystem::create_directories(folder / "out");
  const Refusal result =
      unpack(folder / "a.zip", folder / "out", {.total = 4000, .entry = 4000, .ratioFree = 1000});
  EXPECT_TRUE(result.unpacked) << result.error.text;
  EXPECT_EQ(filesIn(folder / "out"), (std::vector<std::string>{"HM.xml", "LM.XML"}));
}

}  // namespace
}  // namespace flk::shell
