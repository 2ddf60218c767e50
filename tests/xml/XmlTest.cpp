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

TEST(Xml, CreatedDocumentSavesAsWindows1251) {
  const test::TempFolder folder;
  auto document = createDocument("FLK_P");
  writeString(rootElement(*document), "FNAME", "Проверка");
  writeString(rootElement(*document), "FNAME", "Протокол");
  ASSERT_TRUE(saveDocument(*document, folder / "p.xml"));
  const std::string bytes = test::readFile(folder / "p.xml");
  EXPECT_TRUE(bytes.starts_with("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
  EXPECT_NE(bytes.find(platform::utf8ToCp1251("<FNAME>Протокол</FNAME>")), std::string::npos);
  const auto reloaded = loadDocument(folder / "p.xml");
  ASSERT_TRUE(reloaded.document);
  EXPECT_EQ(path(nodeByName(rootElement(*reloaded.document), "FNAME")), "/FLK_P/FNAME");
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(Xml, SavedDocumentHasOneDeclarationAtTheStart) {
  auto withRoot = createDocument("FLK_P");
  auto rootAddedLater = createDocument();
  addChild(*rootAddedLater, "FLK_P");
  Document plain;
  plain.append_child("FLK_P");
  for (const Document* document : {withRoot.get(), rootAddedLater.get(), &plain}) {
    const std::string bytes = documentBytes(*document);
    EXPECT_TRUE(bytes.starts_with("<?xml version=\"1.0\" encoding=\"windows-1251\"?>")) << bytes;
    EXPECT_EQ(occurrences(bytes, "<?xml"), 1U) << bytes;
    EXPECT_EQ(occurrences(bytes, "<FLK_P"), 1U) << bytes;
  }
}

TEST(Xml, ReadersFallBackToDefaults) {
  const auto loaded = loadDocumentFromText("<A><N>12</N><F>1.5</F><T>x</T><E/></A>");
  const Node root = rootElement(*loaded.document);
  EXPECT_EQ(readInteger(root, "N", -1), 12);
  EXPECT_EQ(readInteger(root, "T", -1), -1);
  EXPECT_EQ(readInteger(root, "missing", -1), -1);
  EXPECT_DOUBLE_EQ(readFloat(root, "F"), 1.5);
  EXPECT_EQ(readString(root, "missing", "d"), "d");
  EXPECT_EQ(readString(root, "E", "d"), "");
  EXPECT_EQ(containerCount(root), 4U);
}

}  // namespace
}  // namespace flk::xml
