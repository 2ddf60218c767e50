#include <gtest/gtest.h>

#include "platform/TextEncoding.h"

namespace flk::platform {
namespace {

TEST(TextEncoding, Windows1251RoundTrip) {
  const std::string text = "Проверка ЁЖ ёж №5 «кавычки» — abc";
  const std::string bytes = utf8ToCp1251(text);
  EXPECT_EQ(bytes.size(), utf8Length(text));
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xCF);
  EXPECT_EQ(cp1251ToUtf8(bytes), text);
  EXPECT_EQ(utf8ToCp1251("日本"), "??");
}

// Every assigned byte, alone and inside runs of plain bytes that cross machine-word bounds, reads
// as the same text the byte-by-byte conversion back gives.
TEST(TextEncoding, Windows1251EveryByteAtEveryOffset) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != 0x98) {
      all.push_back(static_cast<char>(byte));
    }
  }
  for (std::size_t lead = 0; lead < 17; ++lead) {
    const std::string bytes = std::string(lead, 'x') + all + std::string(lead, 'y');
    const std::string text = cp1251ToUtf8(bytes);
    EXPECT_EQ(cp1251Utf8Size(bytes), text.size());
    EXPECT_EQ(utf8ToCp1251(text), bytes) << "after " << lead << " plain bytes";
    EXPECT_EQ(utf8Length(text), bytes.size());
  }
  EXPECT_EQ(cp1251ToUtf8("\x98"), "?");
  EXPECT_EQ(cp1251ToUtf8(""), "");
}

TEST(TextEncoding, CaseWithoutLocale) {
  EXPECT_EQ(toUpperText("abc ёжик Ё"), "ABC ЁЖИК Ё");
  EXPECT_EQ(toLowerText("ABC ЁЖИК"), "abc ёжик");
  EXPECT_TRUE(equalsIgnoreCase("V009.xml", "v009.XML"));
  EXPECT_EQ(utf8Length("Ёж"), 2U);
}

}  // namespace
}  // namespace flk::platform
