/*
 * Checks loading, reading, building and saving of XML documents. Loading is tried from text and
 * from files: the declared encoding is honoured, and a failure gives no document but a Russian
 * reason. Saving is checked on the raw bytes, since the output must really be in the windows-1251
 * it declares. The remaining tests cover what the lookup and reading helpers return for missing,
 * empty or unsuitable children.
 */
#include <gtest/gtest.h>

#include "TestFolders.h"
#include "platform/TextEncoding.h"
#include "xml/Xml.h"

namespace flk::xml {
namespace {

TEST(Xml, DeclaredEncodingIsHonoured) {
  const std::string text = "<A><B>Иванов</B></A>";
  const auto cp1251 = loadDocumentFromText("<?xml version=\"1.0\" encoding=\"windows-1251\"?>" +
                                           platform::utf8ToCp1251(text));
  const auto utf8 = loadDocumentFromText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + text);
  const auto bom = loadDocumentFromText("\xEF\xBB\xBF" + text);
  // Pointers are used because an initializer list would copy the load results. Whatever the input
  // encoding, the value read back is UTF-8.
  for (const auto* loaded : {&cp1251, &utf8, &bom}) {
    ASSERT_TRUE(loaded->document) << loaded->error;
    EXPECT_EQ(readString(rootElement(*loaded->document), "B"), "Иванов");
  }
}

TEST(Xml, BrokenOrMissingFileYieldsNoDocumentAndAReason) {
  const auto broken = loadDocumentFromText("<A><B></A>");
  EXPECT_FALSE(broken.document);
  EXPECT_FALSE(broken.error.empty());
  EXPECT_FALSE(loadDocument("/nonexistent/file.xml").document);
}

// The reason reaches the clerk in the journal's row: it is Russian, with the position.
TEST(Xml, ParserReasonsAreRussian) {
  // Positions count bytes from 0. In the first text, byte 8 is the A of the wrong end tag; in the
  // second, byte 5 is the unquoted 1; in the unclosed comment, 12 is the last byte of the text.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"<A><B></A>",
       "закрывающий тег не соответствует открывающему (тег не закрыт или лишний закрывающий тег) "
       "(позиция 8)"},
      {"<A b=1/>", "ошибка в атрибуте элемента (позиция 5)"},
      {"<A><!-- x</A>", "ошибка в комментарии (позиция 12)"},
      {"", "в документе нет ни одного элемента (позиция 0)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(loadDocumentFromText(c.text).error, c.error) << c.text;
  }
}

TEST(Xml, TextThatIsNotInItsDeclaredEncodingIsRefusedWithItsPosition) {
  struct EncodingCase {
    const char* title;
    std::string bytes;
    std::string error;
  };
  // The position is that of the first byte of the bad sequence, counted from the start of the text
  // with its declaration. The UTF-8 declaration takes 38 bytes and the opening tag 3, so the bad
  // byte is at 41; the windows-1251 declaration is 7 bytes longer, which gives 48. A cut character
  // is reported at its lead byte, not at the byte that should have continued it. Errors about the
  // encoding as a whole carry no position.
  const EncodingCase cases[] = {
      {"invalid UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><A>\xC8\xE2</A>",
       "байт 0xC8 недопустим в кодировке UTF-8 (позиция 41)"},
      {"undeclared text is UTF-8", "<A>ab\xFF</A>",
       "байт 0xFF недопустим в кодировке UTF-8 (позиция 5)"},
      {"overlong form", "<A>\xC0\xAF</A>", "байт 0xC0 недопустим в кодировке UTF-8 (позиция 3)"},
      {"cut character", "<A>\xD0</A>", "байт 0xD0 недопустим в кодировке UTF-8 (позиция 3)"},
      {"unassigned windows-1251 byte",
       "<?xml version=\"1.0\" encoding=\"windows-1251\"?><A>\x98</A>",
       "байт 0x98 недопустим в кодировке windows-1251 (позиция 48)"},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><A/>",
       "неизвестная кодировка KOI8-R"},
      {"mark against the declaration",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1251\"?><A/>",
       "метка порядка байтов UTF-8 противоречит объявленной кодировке WINDOWS-1251"},
      {"UTF-16 mark", "\xFF\xFE<\0A\0/\0>\0", "метка порядка байтов UTF-16 не поддерживается"},
  };
  const test::TempFolder folder;
  for (const auto& c : cases) {
    // Both ways of loading must give the same reason, so each case goes through memory and through
    // a file.
    const auto fromText = loadDocumentFromText(c.bytes);
    EXPECT_FALSE(fromText.document) << c.title;
    EXPECT_EQ(fromText.error, c.error) << c.title;
    test::writeFile(folder / "a.xml", c.bytes);
    const auto fromFile = loadDocument(folder / "a.xml");
    EXPECT_FALSE(fromFile.document) << c.title;
    EXPECT_EQ(fromFile.error, c.error) << c.title;
  }
  // The accepted counterpart: a mark that agrees with the declaration, an encoding name in lower
  // case and a four-byte character.
  EXPECT_TRUE(loadDocumentFromText(
                  "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><A>\xF0\x9F\x98\x80</A>")
                  .document);
}

TEST(Xml, CreatedDocumentSavesAsWindows1251) {
  const test::TempFolder folder;
  auto document = createDocument("FLK_P");
  writeString(rootElement(*document), "FNAME", "Проверка");
  // The second write uses the same name, and the saved bytes must hold its value.
  writeString(rootElement(*document), "FNAME", "Протокол");
  ASSERT_TRUE(saveDocument(*document, folder / "p.xml"));
  const std::string bytes = test::readFile(folder / "p.xml");
  EXPECT_TRUE(bytes.starts_with("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
  // The search uses converted bytes, so a file that declared windows-1251 but was written in UTF-8
  // would fail here.
  EXPECT_NE(bytes.find(platform::utf8ToCp1251("<FNAME>Протокол</FNAME>")), std::string::npos);
  const auto reloaded = loadDocument(folder / "p.xml");
  ASSERT_TRUE(reloaded.document);
  EXPECT_EQ(path(nodeByName(rootElement(*reloaded.document), "FNAME")), "/FLK_P/FNAME");
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // Each search starts one byte after the previous hit, so overlapping matches count too.
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(Xml, SavedDocumentHasOneDeclarationAtTheStart) {
  auto withRoot = createDocument("FLK_P");
  auto rootAddedLater = createDocument();
  addChild(*rootAddedLater, "FLK_P");
  // Built directly, without a declaration node, so saving has to supply the declaration itself.
  Document plain;
  plain.append_child("FLK_P");
  for (const Document* document : {withRoot.get(), rootAddedLater.get(), &plain}) {
    const std::string bytes = documentBytes(*document);
    EXPECT_TRUE(bytes.starts_with("<?xml version=\"1.0\" encoding=\"windows-1251\"?>")) << bytes;
    EXPECT_EQ(occurrences(bytes, "<?xml"), 1U) << bytes;
    // The pattern has no closing bracket, so it matches a start tag or a self-closed one, but not
    // an end tag.
    EXPECT_EQ(occurrences(bytes, "<FLK_P"), 1U) << bytes;
  }
}

TEST(Xml, ReadersFallBackToDefaults) {
  const auto loaded = loadDocumentFromText("<A><N>12</N><F>1.5</F><T>x</T><E/></A>");
  const Node root = rootElement(*loaded.document);
  EXPECT_EQ(readInteger(root, "N", -1), 12);
  // Text that is no number gives the default, just as a missing element does.
  EXPECT_EQ(readInteger(root, "T", -1), -1);
  EXPECT_EQ(readInteger(root, "missing", -1), -1);
  EXPECT_DOUBLE_EQ(readFloat(root, "F"), 1.5);
  EXPECT_EQ(readString(root, "missing", "d"), "d");
  // An element that is present but empty gives an empty string; the default is for a missing one.
  EXPECT_EQ(readString(root, "E", "d"), "");
  EXPECT_EQ(containerCount(root), 4U);
}

// A child is found by its whole name, the first of its name, past text and other children; a
// name of any length is looked up.
TEST(Xml, ChildIsFoundByItsWholeName) {
  const std::string longName(80, 'L');
  const auto loaded = loadDocumentFromText("<A>t<SL_ID>1</SL_ID><S>2</S>u<SL>3</SL><SL>4</SL><" +
                                           longName + ">5</" + longName + "></A>");
  ASSERT_TRUE(loaded.document);
  const Node root = rootElement(*loaded.document);
  struct NameCase {
    std::string name;
    const char* text;  // null: no such child
  };
  // SL must give 3 although SL_ID, which begins with the same letters, stands before it. SL_ is
  // just the beginning of a name, and A is the root itself, not its child. The last name has a
  // length of 3 with a zero byte at the end, so a comparison that stops at the zero would wrongly
  // find SL.
  const NameCase cases[] = {
      {"SL", "3"},
      {"SL_ID", "1"},
      {"S", "2"},
      {longName, "5"},
      {"SL_", nullptr},
      {"", nullptr},
      {"A", nullptr},
      {longName + "L", nullptr},
      {std::string("SL\0", 3), nullptr},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Node child = nodeByName(root, c.name);
    EXPECT_EQ(static_cast<bool>(child), c.text != nullptr);
    if (c.text != nullptr) {
      EXPECT_EQ(text(child), c.text);
    }
  }
}

}  // namespace
}  // namespace flk::xml
