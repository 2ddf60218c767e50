/*
 * Checks the XML protocol built from an error journal: which elements a row yields, how the text
 * is encoded, and that any comment still gives a well-formed document. Most tests serialise the
 * built document to bytes and load them again, so writing and reading are covered together;
 * encoding questions are answered on the raw bytes. The sample journal supplies the ordinary rows,
 * while journals of a single row carry the awkward characters.
 */
#include <gtest/gtest.h>

#include "ProtocolTestSupport.h"
#include "platform/TextEncoding.h"
#include "protocol/ProtocolDocument.h"

namespace flk::protocol {
namespace {

// Names of the children of an element, in document order.
std::vector<std::string> childNames(xml::Node node) {
  std::vector<std::string> names;
  for (const xml::Node child : xml::containers(node)) {
    names.push_back(xml::name(child));
  }
  return names;
}

using Names = std::vector<std::string>;

TEST(ProtocolDocument, OneViolationPerRowWithTheElementsItsFileCalls) {
  const auto bytes =
      xml::documentBytes(*buildProtocolDocument(test::sampleJournal(), "HM010001T09001_240101"));
  const auto loaded = xml::loadDocumentFromText(bytes);
  ASSERT_TRUE(loaded.document) << loaded.error;
  const xml::Node root = xml::rootElement(*loaded.document);
  EXPECT_EQ(xml::name(root), "FLK_P");
  // Two name elements, then one PR for each of the four journal rows, in journal order.
  EXPECT_EQ(childNames(root), (Names{"FNAME", "FNAME_I", "PR", "PR", "PR", "PR"}));
  // The protocol's own name puts F in place of the leading H, while FNAME_I keeps the registry's
  // name.
  EXPECT_EQ(xml::readString(root, "FNAME"), "FM010001T09001_240101");
  EXPECT_EQ(xml::readString(root, "FNAME_I"), "HM010001T09001_240101");

  // The list also holds FNAME and FNAME_I, so the first violation has index 2.
  const auto violations = xml::containers(root);
  const xml::Node personal = violations[2];
  // A row of the personal data file gets no position elements, not even empty ones.
  EXPECT_EQ(childNames(personal), (Names{"OSHIB", "FILENAME", "IM_POL", "BASEL", "COMMENT"}));
  EXPECT_EQ(xml::readString(personal, "IM_POL"), "FAM");
  EXPECT_EQ(xml::readString(personal, "BASEL"), "PERS");
  EXPECT_EQ(xml::readString(personal, "COMMENT"), "Фамилия содержит недопустимые символы");

  const xml::Node service = violations[3];
  EXPECT_EQ(childNames(service), (Names{"OSHIB", "FILENAME", "IM_POL", "BASEL", "N_ZAP", "IDCASE",
                                        "NUMUSL", "COMMENT"}));
  EXPECT_EQ(xml::readString(service, "OSHIB"), "003K.00.0330");
  EXPECT_EQ(xml::readString(service, "N_ZAP"), "17");
  EXPECT_EQ(xml::readString(service, "IDCASE"), "42");
  EXPECT_EQ(xml::readString(service, "NUMUSL"), "3");

  // A main-file row keeps its position elements even when they are empty.
  const xml::Node header = violations[4];
  EXPECT_EQ(childNames(header),
            (Names{"OSHIB", "FILENAME", "BASEL", "N_ZAP", "IDCASE", "NUMUSL", "COMMENT"}));
  // The default "absent" tells an empty element from a missing one; only an element that exists
  // can read as "".
  EXPECT_EQ(xml::readString(header, "N_ZAP", "absent"), "");

  const xml::Node nodeless = violations[5];
  // Without a file and an element name, just the code and the comment remain.
  EXPECT_EQ(childNames(nodeless), (Names{"OSHIB", "COMMENT"}));
  for (const xml::Node violation : violations) {
    EXPECT_FALSE(violation.first_attribute());
  }
}

TEST(ProtocolDocument, WrittenInWindows1251AsItsDeclarationSays) {
  const auto bytes =
      xml::documentBytes(*buildProtocolDocument(test::sampleJournal(), "HM010001T09001_240101"));
  EXPECT_TRUE(test::startsWithTheOnlyDeclaration(bytes)) << bytes;
  // The text must be found in its code page form and, next, must not be found in UTF-8, which this
  // source file uses.
  EXPECT_NE(bytes.find(platform::utf8ToCp1251("Недопустимое имя файла")), std::string::npos);
  EXPECT_EQ(bytes.find("Недопустимое"), std::string::npos);
  // Indented: one element a line.
  EXPECT_NE(bytes.find("\n  <FNAME>FM010001T09001_240101</FNAME>\n"), std::string::npos) << bytes;
}

// A character XML 1.0 forbids, written raw or as a character reference.
bool holdsForbiddenCharacter(const std::string& bytes) {
  // Below 0x20 only tab, line feed and carriage return are allowed. The same test serves raw bytes
  // and decoded references.
  const auto forbidden = [](unsigned long code) {
    return code < 0x20 && code != '\t' && code != '\n' && code != '\r';
  };
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (forbidden(static_cast<unsigned char>(bytes[at]))) {
      return true;
    }
    // A reference is ASCII in the code page too, so it can be searched for bytewise.
    if (bytes.compare(at, 2, "&#") == 0) {
      const bool hex = at + 2 < bytes.size() && bytes[at + 2] == 'x';
      // The number starts after "&#x" or "&#", and stoul stops at the semicolon: "&#x1F600;" gives
      // 0x1F600, while "&#1;" gives 1 and is forbidden.
      if (forbidden(std::stoul(bytes.substr(at + (hex ? 3 : 2)), nullptr, hex ? 16 : 10))) {
        return true;
      }
    }
  }
  return false;
}

// A message quoting a broken registry value keeps the protocol well-formed: the control characters
// XML forbids become "?", the ones it allows stay.
TEST(ProtocolDocument, CharactersXmlForbidsBecomeQuestionMarks) {
  // The second text needs its length because of the zero byte inside. In the third the literal is
  // split, since the b after \x1F would be read as one more hex digit.
  const std::pair<std::string, std::string> cases[] = {
      {"Значение \x01N39.0 не найдено", "Значение ?N39.0 не найдено"},
      {std::string("a\0b", 3), "a?b"},
      {"a\x0B\x1F"
       "b",
       "a??b"},
      {"a\tb\nc", "a\tb\nc"},
  };
  for (const auto& [comment, expected] : cases) {
    base::ErrorJournal journal;
    auto& row = journal.append();
    row.colFILENAME = "HM010001T09001_240101";
    row.colOSHIB = "904";
    // The same text goes into two fields, so the replacement is shown to cover N_ZAP as well as
    // COMMENT.
    row.colVALUE = comment;
    row.colCOMMENT = comment;
    const auto bytes = xml::documentBytes(*buildProtocolDocument(journal, "HM010001T09001_240101"));
    // Checked on the bytes before loading, because a lenient parser might accept what the standard
    // forbids.
    EXPECT_FALSE(holdsForbiddenCharacter(bytes)) << expected;
    const auto loaded = xml::loadDocumentFromText(bytes);
    ASSERT_TRUE(loaded.document) << loaded.error;
    const xml::Node violation = xml::nodeByName(xml::rootElement(*loaded.document), "PR");
    EXPECT_EQ(xml::readString(violation, "COMMENT"), expected);
    EXPECT_EQ(xml::readString(violation, "N_ZAP"), expected);
  }
}

// The code page lacks most of Unicode; such a character is written as a reference and reads back
// as itself, never as "?".
TEST(ProtocolDocument, CharactersWindows1251LacksAreKeptAsReferences) {
  struct Case {
    std::string text;
    std::string written;  // as it stands in the bytes
  };
  // The four UTF-8 bytes of the first case are one character and must give one reference, U+1F600,
  // not one per byte. The third case has two neighbouring characters, which give two references.
  const Case cases[] = {
      {"Пациент \xF0\x9F\x98\x80", platform::utf8ToCp1251("Пациент ") + "&#x1F600;"},
      {"\xE2\x84\x96 \xE2\x82\xAC", "\xB9 \x88"},  // № and € are in the code page
      {"\xE4\xB8\xAD\xCE\xA9", "&#x4E2D;&#x3A9;"},
  };
  for (const auto& c : cases) {
    base::ErrorJournal journal;
    auto& row = journal.append();
    row.colOSHIB = "904";
    row.colCOMMENT = c.text;
    const auto bytes = xml::documentBytes(*buildProtocolDocument(journal, "HM010001T09001_240101"));
    // The tags are included in the search, so nothing may be added around the expected bytes.
    EXPECT_NE(bytes.find("<COMMENT>" + c.written + "</COMMENT>"), std::string::npos) << bytes;
    // The search starts at the comment because the XML declaration contains question marks of its
    // own.
    EXPECT_EQ(bytes.find('?', bytes.find("<COMMENT>")), std::string::npos) << bytes;
    const auto loaded = xml::loadDocumentFromText(bytes);
    ASSERT_TRUE(loaded.document) << loaded.error;
    const xml::Node violation = xml::nodeByName(xml::rootElement(*loaded.document), "PR");
    EXPECT_EQ(xml::readString(violation, "COMMENT"), c.text);
  }
}

TEST(ProtocolDocument, EmptyJournalGivesNamesOnly) {
  // A name beginning with D also checks the naming rule: it becomes the protocol's name unchanged,
  // unlike one beginning with H.
  const auto document = buildProtocolDocument(base::ErrorJournal{}, "DPM010001T09001_240101");
  const xml::Node root = xml::rootElement(*document);
  // An empty journal still gives a document with both names, only without PR elements.
  EXPECT_EQ(childNames(root), (Names{"FNAME", "FNAME_I"}));
  EXPECT_EQ(xml::readString(root, "FNAME"), "DPM010001T09001_240101");
}

}  // namespace
}  // namespace flk::protocol
