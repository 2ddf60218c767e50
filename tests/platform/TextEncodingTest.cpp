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

TEST(TextEncoding, CaseWithoutLocale) {
  EXPECT_EQ(toUpperText("abc ёжик Ё"), "ABC ЁЖИК Ё");
  EXPECT_EQ(toLowerText("ABC ЁЖИК"), "abc ёжик");
  EXPECT_TRUE(equalsIgnoreCase("V009.xml", "v009.XML"));
  EXPECT_EQ(utf8Length("Ёж"), 2U);
}

}  // namespace
}  // namespace flk::platform
