/*
 * Checks that the part of a file before its first record can be read as a document of its own.
 * Each case writes its bytes to a temporary file, calls readHead with ZAP as the record name and
 * compares the printed root with the expected text, or expects a null result.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "TestFolders.h"
#include "platform/TextEncoding.h"
#include "xml/RecordHead.h"
#include "xml/Xml.h"

namespace flk::xml {
namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr std::string_view kHead =
    "<ZL_LIST><ZGLV><VERSION>5.1</VERSION></ZGLV><SCHET><CODE>1</CODE></SCHET>";
constexpr std::string_view kRecord = "<ZAP><N_ZAP>1</N_ZAP></ZAP>";

// Prints from the root element, so the XML declaration stays out of the comparison.
std::string printed(const Document& document) {
  std::ostringstream text;
  document.document_element().print(text, "", pugi::format_raw);
  return text.str();
}

struct HeadCase {
  const char* title;
  std::string bytes;
  const char* head;  // the head document printed; none when the file is left to the whole read
};

// Only the bytes up to the first record are read: what follows, even a file broken or cut
// short, does not keep the head from being given.
TEST(RecordHead, TheHeadIsReadUpToTheFirstRecord) {
  const std::string plain = std::string(kDeclaration) + std::string(kHead);
  // The root is closed right after SCHET, although in most of the cases sharing this text a record
  // stands there.
  const char* account =
      "<ZL_LIST><ZGLV><VERSION>5.1</VERSION></ZGLV><SCHET><CODE>1</CODE></SCHET>"
      "</ZL_LIST>";
  // The windows-1251 case never closes its root and stops at a self-closed ZAP; the expected text
  // is UTF-8 and keeps the root's attribute. Faults inside the head itself, unlike those after it,
  // give null.
  const HeadCase cases[] = {
      {"records follow", plain + std::string(kRecord) + std::string(kRecord) + "</ZL_LIST>",
       account},
      {"no records", plain + "</ZL_LIST>", account},
      {"no records, text after the root", plain + "</ZL_LIST>text", account},
      {"a broken record after the head", plain + "<ZAP><A></ZAP></ZL_LIST>", account},
      {"cut short inside the first record", plain + "<ZAP><N_ZAP>1", account},
      {"declared windows-1251",
       "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" +
           platform::utf8ToCp1251("<ZL_LIST a=\"б\"><SCHET><PLAT>Фонд</PLAT></SCHET><ZAP/>"),
       "<ZL_LIST a=\"б\"><SCHET><PLAT>Фонд</PLAT></SCHET></ZL_LIST>"},
      {"a broken head",
       std::string(kDeclaration) + "<ZL_LIST><ZGLV><A></ZGLV>" + std::string(kRecord) +
           "</ZL_LIST>",
       nullptr},
      {"a document type", "<!DOCTYPE x>" + plain + std::string(kRecord) + "</ZL_LIST>", nullptr},
      {"a byte outside the declared encoding in the head",
       "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ZL_LIST><ZGLV>\x98</ZGLV><ZAP/>"
       "</ZL_LIST>",
       nullptr},
      {"an empty file", "", nullptr},
  };
  const test::TempFolder folder;
  for (const HeadCase& c : cases) {
    SCOPED_TRACE(c.title);
    const auto path = folder / "file.xml";
    test::writeFile(path, c.bytes);
    const auto head = readHead(path, "ZAP");
    if (c.head == nullptr) {
      EXPECT_EQ(head, nullptr);
      continue;
    }
    // Has to stop the test here, as the next line dereferences the pointer.
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(printed(*head), c.head);
  }
}

}  // namespace
}  // namespace flk::xml
