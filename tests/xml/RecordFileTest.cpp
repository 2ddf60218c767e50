/*
 * Checks the record-by-record reader and the raw text helpers, mostly against the ordinary parse
 * of the whole document. The reader tests write bytes into a temporary folder, open them with ZAP
 * as the record name and then pass over the records as small documents or as plain text. Opening
 * comes first, because the passes rely on what it found, and the file must stay unchanged in
 * between. The raw element tests work on strings in memory and compare the result with the parsed
 * tree, with literal values or with a two-step search.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TestFolders.h"
#include "platform/TextEncoding.h"
#include "xml/RawElement.h"
#include "xml/RecordFile.h"
#include "xml/Xml.h"

namespace flk::xml {
namespace {

constexpr std::string_view kUtf8Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr std::string_view kCp1251Declaration =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";

// Raw format adds no indentation or line breaks, so nodes of equal content print equally whichever
// document they belong to.
std::string printed(Node node) {
  std::ostringstream text;
  node.print(text, "", pugi::format_raw);
  return text.str();
}

// The file's root children as the whole document has them, each printed.
std::vector<std::string> wholeChildren(const std::filesystem::path& path) {
  // The result stays in a local because the nodes are mere handles into its document and must not
  // outlive it. The document has to have loaded; the callers here ask for it after the reader has
  // accepted the same file.
  const LoadResult loaded = loadDocument(path);
  std::vector<std::string> children;
  for (const Node child : containers(rootElement(*loaded.document))) {
    children.push_back(printed(child));
  }
  return children;
}

// The same children as the record reader gives them: the head's, then each record's.
std::vector<std::string> childrenByRecords(const RecordFile& file) {
  std::vector<std::string> children;
  for (const Node child : containers(rootElement(file.head()))) {
    children.push_back(printed(child));
  }
  // Each record arrives as a document of its own: a root named as in the head, with that one
  // record as its child. Returning true asks for the next record.
  const bool read = file.forEachRecord([&](const Document& record) {
    const Node root = rootElement(record);
    EXPECT_EQ(containerCount(root), 1U);
    EXPECT_STREQ(root.name(), rootElement(file.head()).name());
    children.push_back(printed(root.first_child()));
    return true;
  });
  EXPECT_TRUE(read);
  return children;
}

// The separator follows the last record too, so it also stands before whatever the caller appends.
// Numbering starts at 1, and the filler goes into P, which lets a caller set the size of a record.
std::string records(int count, std::string_view between, std::string_view filler = {}) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    text += "<ZAP><N_ZAP>" + std::to_string(i) + "</N_ZAP><P>" + std::string(filler) +
            "</P></ZAP>" + std::string(between);
  }
  return text;
}

// The count is what an accepted file must report; files that must be refused carry 0, as for them
// just the result of open is checked.
struct ShapeCase {
  const char* title;
  std::string bytes;
  std::size_t records;
};

TEST(RecordFile, RecordsAreTheWholeDocumentsChildrenWhateverTheirSpelling) {
  const std::string head =
      "<ZL_LIST><ZGLV><VERSION>5.1</VERSION></ZGLV><SCHET><CODE>1</CODE></SCHET>";
  // Filler of 700 KiB against reading blocks of 1 MiB: five such records take about 3.4 MiB, so
  // block ends fall inside records. Two fillers in one record make 1400 KiB, more than a block
  // holds.
  const std::string block(700 * 1024, 'x');
  // The second case puts record tags inside a comment and CDATA, and a greater-than sign inside an
  // attribute value; none of them may be taken for a tag. Its count of 3 is two full records plus
  // the self-closed ZAP.
  const ShapeCase cases[] = {
      {"plain", std::string(kUtf8Declaration) + head + records(3, "") + "</ZL_LIST>", 3},
      {"comments, instructions and odd whitespace",
       std::string(kUtf8Declaration) + "<!-- before -->\n<?mark x?>" +
           "<ZL_LIST xmlns:a=\"u\" a:b='1 > 0'>\r\n\t<ZGLV><VERSION>5.1</VERSION></ZGLV >\n" +
           "<ZAP><N_ZAP>1</N_ZAP><!-- <ZAP> --><P>a&amp;b&lt;</P></ZAP>\r\n<!-- x -->\t" +
           "<ZAP\n><N_ZAP>2</N_ZAP><P><![CDATA[</ZAP><ZAP>]]></P></ZAP>  <ZAP/>" +
           "</ZL_LIST>\n<!-- after -->\n",
       3},
      {"declared windows-1251",
       std::string(kCp1251Declaration) +
           platform::utf8ToCp1251(head + "<ZAP><FAM>Иванов</FAM></ZAP><ZAP><FAM>Пётр</FAM></ZAP>" +
                                  "</ZL_LIST>"),
       2},
      {"byte-order mark", "\xEF\xBB\xBF" + head + records(2, "\n") + "</ZL_LIST>", 2},
      {"records cut across the reading blocks",
       std::string(kUtf8Declaration) + head + records(5, "\n", block) + "</ZL_LIST>", 5},
      {"a record larger than a reading block",
       std::string(kUtf8Declaration) + head + records(2, "", block + block + "Ж") + "</ZL_LIST>",
       2},
      {"no records", std::string(kUtf8Declaration) + head + "</ZL_LIST>", 0},
  };
  const test::TempFolder folder;
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.title);
    const auto path = folder / "file.xml";
    test::writeFile(path, c.bytes);
    RecordFile file;
    ASSERT_TRUE(file.open(path, "ZAP"));
    EXPECT_EQ(file.recordCount(), c.records);
    // This count covers the head as well as the records: the plain case has ZGLV, SCHET and three
    // ZAP, which makes 5.
    EXPECT_EQ(file.rootChildCount(), wholeChildren(path).size());
    EXPECT_EQ(childrenByRecords(file), wholeChildren(path));
  }
}

// Open must refuse well-formed files too when the root holds more than a head followed by records,
// such as text between records or a SCHET after them.
TEST(RecordFile, FilesOfAnotherShapeOrNotWellFormedAreLeftToTheWholeDocument) {
  const std::string head = std::string(kUtf8Declaration) + "<ZL_LIST><ZGLV/>";
  // The end tags differ from their start tags by one letter in both directions, so comparing just
  // the shorter length would let them through. Byte 0x98 has no character in windows-1251, and
  // 0xC3 needs a continuation byte where a bracket follows. The latter comes after 3000 records,
  // over 100 KB into the file, so checking the beginning is not enough.
  const ShapeCase cases[] = {
      {"a broken record mid-file",
       head + records(2, "") + "<ZAP><A></ZAP>" + records(2, "") + "</ZL_LIST>", 0},
      {"a record left open", head + records(2, "") + "<ZAP><A>", 0},
      {"an end tag of a longer name", head + "<ZAP><A></AB></ZAP></ZL_LIST>", 0},
      {"an end tag of a shorter name", head + "<ZAP><AB></A></ZAP></ZL_LIST>", 0},
      {"text between records", head + records(1, "text") + records(1, "") + "</ZL_LIST>", 0},
      {"an element after the records", head + records(1, "") + "<SCHET/></ZL_LIST>", 0},
      {"a document type", "<!DOCTYPE x>" + head + records(1, "") + "</ZL_LIST>", 0},
      {"a second root", head + records(1, "") + "</ZL_LIST><ZL_LIST/>", 0},
      {"a byte outside the declared encoding",
       std::string(kCp1251Declaration) + "<ZL_LIST><ZAP>\x98</ZAP></ZL_LIST>", 0},
      {"invalid UTF-8 far into the file", head + records(3000, "\n") + "<ZAP>\xC3(</ZAP></ZL_LIST>",
       0},
      {"an unquoted attribute", head + "<ZAP a=1></ZAP></ZL_LIST>", 0},
      {"an empty file", "", 0},
  };
  const test::TempFolder folder;
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.title);
    const auto path = folder / "file.xml";
    test::writeFile(path, c.bytes);
    RecordFile file;
    EXPECT_FALSE(file.open(path, "ZAP"));
  }
}

// The file is read in blocks of 1 MiB: a comment in the head moves the records so that the first
// block ends at each byte of one of them in turn, inside every kind of tag and text.
TEST(RecordFile, ABlockMayEndAnywhereInARecord) {
  const std::string record = "<ZAP><N a=\"1\"><ID/><!-- c --></N >\n<P>x</P></ZAP>";
  // Has to equal the reader's block size; with another size the block ends may miss the record and
  // the test would pass without trying them.
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  const std::string start = std::string(kUtf8Declaration) + "<ZL_LIST><ZGLV/><!--";
  const std::string end = "-->";
  const test::TempFolder folder;
  const auto path = folder / "file.xml";
  for (std::size_t cut = 0; cut <= record.size(); ++cut) {
    SCOPED_TRACE(cut);
    // Everything before the first record takes 1 MiB less cut bytes. With cut 0 the block ends
    // just before that record, with cut 5 right after its opening tag, and with cut 49, the
    // record's full length, between the two records.
    const std::string padding(kBlock - cut - start.size() - end.size(), ' ');
    test::writeFile(path, start + padding + end + record + record + "</ZL_LIST>");
    RecordFile file;
    ASSERT_TRUE(file.open(path, "ZAP"));
    std::vector<std::string> texts;
    // The texts must match byte for byte, including the space in the end tag of N and the line
    // break after it.
    EXPECT_TRUE(file.forEachRecordText([&](std::string_view text) { texts.emplace_back(text); }));
    EXPECT_EQ(texts, (std::vector<std::string>{record, record}));
  }
}

TEST(RecordFile, TheReaderStopsWhenAskedTo) {
  const test::TempFolder folder;
  const auto path = folder / "file.xml";
  test::writeFile(path, "<ZL_LIST><ZGLV/>" + records(2000, "\n") + "</ZL_LIST>");
  RecordFile file;
  ASSERT_TRUE(file.open(path, "ZAP"));
  int seen = 0;
  // The counter is raised before the comparison, so the tenth call returns false and no eleventh
  // follows. A stop asked for by the callback still counts as success.
  EXPECT_TRUE(file.forEachRecord([&](const Document&) { return ++seen < 10; }));
  EXPECT_EQ(seen, 10);
  std::size_t texts = 0;
  // A new pass starts from the first record despite the early stop before it. This callback
  // returns nothing and so cannot end the pass.
  EXPECT_TRUE(file.forEachRecordText([&](std::string_view text) {
    EXPECT_TRUE(text.starts_with("<ZAP>") && text.ends_with("</ZAP>"));
    ++texts;
  }));
  EXPECT_EQ(texts, 2000U);
}

// The passes over the records read them where the opening found them; a file that changed
// since is not read as if it had not.
TEST(RecordFile, AFileChangedAfterOpeningIsNotReadAsBefore) {
  const std::string head = "<ZL_LIST><ZGLV/>";
  const std::string opened = head + records(3, "\n") + "</ZL_LIST>";
  struct ChangeCase {
    const char* title;
    std::string bytes;
  };
  // Size alone does not reveal the second and third cases: both keep the 131 bytes of the opened
  // file. In the second the first record starts at byte 17 instead of 16, while the next one stays
  // at 51. In the grown file the records are untouched, and the extra byte after the root must
  // still lead to refusal.
  const ChangeCase cases[] = {
      {"cut short", opened.substr(0, opened.size() / 2)},
      {"records moved, same size", head + " " + records(3, "") + "  </ZL_LIST>"},
      {"another element in a record's place",
       head + "<ZAQ><N_ZAP>1</N_ZAP><P></P></ZAQ>\n" + records(2, "\n") + "</ZL_LIST>"},
      {"grown", opened + "\n"},
  };
  const test::TempFolder folder;
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.title);
    const auto path = folder / "file.xml";
    test::writeFile(path, opened);
    RecordFile file;
    ASSERT_TRUE(file.open(path, "ZAP"));
    test::writeFile(path, c.bytes);
    EXPECT_FALSE(file.forEachRecord([](const Document&) { return true; }));
    EXPECT_FALSE(file.forEachRecordText([](std::string_view) {}));
  }
}

TEST(RawElement, TextIsWhatTheDocumentGives) {
  // No expected values are spelled out: rawText has to agree with the tree on references, CDATA,
  // line ends, spaces and mixed content, so the two functions must change together.
  const char* contents[] = {"12.50",   " 7 ",           "\n\t ",        "",
                            "1&amp;2", "<![CDATA[3]]>", "4<!-- c -->5", "<A>6</A>7",
                            "8\r\n9",  "&#x31;0",       "Иванов"};
  for (const char* content : contents) {
    SCOPED_TRACE(content);
    const LoadResult loaded = loadDocumentFromText(std::string("<X>") + content + "</X>");
    ASSERT_TRUE(loaded.document);
    EXPECT_EQ(rawText(content), text(rootElement(*loaded.document)));
  }
}

TEST(RawElement, ChildrenAreFoundAtTheirOwnLevel) {
  const std::string_view record =
      "<ZAP><Z_SL><SL><SUMV>1</SUMV></SL><SUMV>2</SUMV><SANK><S_SUM>3</S_SUM></SANK>"
      "<SANK/><SUMV>4</SUMV></Z_SL></ZAP>";
  const std::string_view completedCase = *firstRawChild(rawContent(record), "Z_SL");
  // The SUMV with 1 comes earlier in the text but lies inside SL, so the first one at this level
  // is 2.
  EXPECT_EQ(firstRawChild(completedCase, "SUMV"), "2");
  EXPECT_FALSE(firstRawChild(completedCase, "SUMP"));
  std::vector<std::string> sanctions;
  forEachRawChild(completedCase, [&](std::string_view name, std::string_view content) {
    if (name == "SANK") {
      sanctions.emplace_back(content);
    }
  });
  // The self-closed SANK is reported with empty content, not skipped.
  EXPECT_EQ(sanctions, (std::vector<std::string>{"<S_SUM>3</S_SUM>", ""}));
  EXPECT_EQ(rawContent("<ZAP/>"), "");
}

// The one-pass reading of a child's children gives what finding the child and then walking its
// content gives.
TEST(RawElement, ChildrenOfAChildInOnePassEqualTheTwoPasses) {
  // The first case has a Z_SL inside PACIENT, which must be passed by, and a second one at the
  // outer level, which must be ignored. The unclosed element and the document type check that both
  // ways also agree on broken input.
  const char* contents[] = {
      "<PACIENT><Z_SL>0</Z_SL></PACIENT><Z_SL><SL><SUMV>1</SUMV></SL><SUMV>2</SUMV>"
      "<SANK><S_SUM>3</S_SUM></SANK><SANK/><SUMV>4</SUMV></Z_SL><Z_SL><SUMV>5</SUMV></Z_SL>",
      "<N_ZAP>1</N_ZAP>\n  <Z_SL>\n    <IDCASE>7</IDCASE>\n    <Z_SL>8</Z_SL>\n  </Z_SL>\n",
      "<Z_SL a=\"1\"><!-- <SUMV>x</SUMV> --><![CDATA[<SUMP>]]><SUMP>9</SUMP></Z_SL>",
      "<Z_SL/><Z_SL><SUMV>1</SUMV></Z_SL>",
      "<Z_SL></Z_SL>",
      "<PACIENT/>",
      "<Z_SL><SUMV>1</SUMV>",
      "<Z_SL><SUMV>1</SUMV><!DOCTYPE x></Z_SL>",
      "",
  };
  const auto twoPasses = [](std::string_view content) {
    std::optional<std::vector<std::pair<std::string, std::string>>> children;
    if (const auto found = firstRawChild(content, "Z_SL")) {
      // Filled before the walk so that a Z_SL without children gives an empty list, while a
      // missing Z_SL gives no list; the comparison keeps the two apart.
      children.emplace();
      forEachRawChild(*found, [&](std::string_view name, std::string_view inner) {
        children->emplace_back(name, inner);
      });
    }
    return children;
  };
  for (const char* content : contents) {
    SCOPED_TRACE(content);
    std::optional<std::vector<std::pair<std::string, std::string>>> onePass;
    if (const auto children = rawChildrenOf(content, "Z_SL")) {
      onePass.emplace();
      for (const RawChild& child : *children) {
        onePass->emplace_back(child.name, child.content);
      }
    }
    EXPECT_EQ(onePass, twoPasses(content));
  }
}

}  // namespace
}  // namespace flk::xml
