/*
 * Checks how a session turns the current node, the reading position in its state and an optional
 * logical control into a journal row, and how long or multi-line cells are stored and written out.
 * A test sets the position, calls SetCurrentNode, then writeLog, and looks at the newest row.
 * Record and case numbers can carry over from one row to the next within a session, so several
 * tests first write a row with known numbers and then look at what remains of them.
 */
#include <gtest/gtest.h>

#include "TestFolders.h"
#include "shell/CheckSession.h"
#include "shell/RecordingHost.h"

namespace flk::shell {
namespace {

// Stands in for a rule set; the one answer that varies is whether the file holds personal data.
class FakeControl : public base::LogicalControl {
 public:
  explicit FakeControl(bool personal) : personal_(personal) {}
  bool isPersonalDataFile() const override { return personal_; }
  void BreakFLK() override {}

 private:
  bool personal_;
};

// Record 1 is well formed. Record 2 has a record number that is not a number, record 3 uses SLUCH
// where the others use Z_SL, and record 4 has a number too large for 32 bits. The case number in
// record 5 is 4294967341, which is 2^32 + 45, so a reader that wrapped around would report 45
// instead of rejecting it.
constexpr const char* kRegistry =
    "<ZL_LIST><ZGLV><VERSION>3.2</VERSION></ZGLV>"
    "<ZAP><N_ZAP>7</N_ZAP><PACIENT><NPOLIS>123</NPOLIS></PACIENT>"
    "<Z_SL><IDCASE>42</IDCASE><SL><USL><IDSERV>5</IDSERV><CODE_USL>A16</CODE_USL></USL></SL>"
    "</Z_SL></ZAP>"
    "<ZAP><N_ZAP>x</N_ZAP><Z_SL><IDCASE>43</IDCASE><SL><DS1>I10</DS1></SL></Z_SL></ZAP>"
    "<ZAP><N_ZAP>9</N_ZAP><SLUCH><IDCASE>1</IDCASE><DS1>J00</DS1></SLUCH></ZAP>"
    "<ZAP><N_ZAP>99999999999</N_ZAP><Z_SL><IDCASE>44</IDCASE><SL><DS1>I11</DS1></SL></Z_SL></ZAP>"
    "<ZAP><N_ZAP>8</N_ZAP><Z_SL><IDCASE>4294967341</IDCASE><SL><DS1>I12</DS1></SL></Z_SL></ZAP>"
    "</ZL_LIST>";

class JournalPosition : public ::testing::Test {
 protected:
  JournalPosition() : session(host, folder.path(), true) {
    document = xml::loadDocumentFromText(kRegistry).document;
    session.state().position.file = "HM010001T09001_240101";
    session.state().position.line = 100;
    session.state().position.lineBeforeService = 60;
    // Differs on purpose from the IDSERV of 5 in the registry, so a row shows which of the two
    // sources its service number came from.
    session.state().position.service = 3;
  }

  xml::Node select(const char* xpath) const { return document->select_node(xpath).node(); }

  // Writes one row for the node at the path and returns the row that is then last. With an empty
  // code the row gets the one belonging to JournalCode::Logic, which is 904.
  const base::JournalRow& report(const char* xpath, const base::LogicalControl* flk = nullptr,
                                 const std::string& code = {}) {
    session.SetCurrentNode(select(xpath));
    session.writeLog("сообщение", base::JournalCode::Logic, flk, code);
    return session.journal().rows().back();
  }

  // The order of these members matters: the session is constructed from the host and the folder,
  // so both must be declared before it and outlive it.
  test::TempFolder folder;
  RecordingHost host;
  CheckSession session;
  std::unique_ptr<xml::Document> document;
};

TEST_F(JournalPosition, LogicalControlRowCarriesRecordCaseAndService) {
  // With a control that is not for personal data, the numbers come from the tree around the node:
  // N_ZAP 7, IDCASE 42 and IDSERV 5. The block name is the parent element.
  const FakeControl flk(false);
  const auto& row = report("/ZL_LIST/ZAP[1]/Z_SL/SL/USL/CODE_USL", &flk, "003K.00.0330");
  EXPECT_EQ(row.colFILENAME, "HM010001T09001_240101");
  EXPECT_EQ(row.colBLNAME, "USL");
  EXPECT_EQ(row.colELNAME, "CODE_USL");
  EXPECT_EQ(row.colVALFIELD, "A16");
  EXPECT_EQ(row.colVALUE, "7");
  EXPECT_EQ(row.colIDCASE, "42");
  EXPECT_EQ(row.colNUMUSL, "5");
  EXPECT_EQ(row.colOSHIB, "003K.00.0330");
  EXPECT_EQ(row.colLine, 100);
  EXPECT_EQ(host.console.back(), "сообщение");
}

TEST_F(JournalPosition, FormatReadingRowTakesTheServiceCounter) {
  // No control is passed, so the service is the reading position's counter of 3 and not the 5 in
  // the tree.
  const auto& row = report("/ZL_LIST/ZAP[1]/Z_SL/SL/USL/CODE_USL");
  EXPECT_EQ(row.colNUMUSL, "3");
  EXPECT_EQ(row.colOSHIB, "904");
}

TEST_F(JournalPosition, PersonalDataRowHasNoRecordCaseOrService) {
  const FakeControl flk(true);
  const auto& row = report("/ZL_LIST/ZAP[1]/Z_SL/SL/USL/CODE_USL", &flk);
  EXPECT_EQ(row.colVALUE, "");
  EXPECT_EQ(row.colIDCASE, "");
  EXPECT_EQ(row.colNUMUSL, "");
  EXPECT_EQ(row.colELNAME, "CODE_USL");
}

TEST_F(JournalPosition, LineEstimates) {
  EXPECT_EQ(report("/ZL_LIST/ZAP[1]/PACIENT/NPOLIS").colLine, 95);
  EXPECT_EQ(report("/ZL_LIST/ZAP[3]/SLUCH/DS1").colLine, 60);
}

struct UnreadableNumberCase {
  const char* title;
  const char* xpath;
  const char* idcase;
  const char* record;
};

TEST_F(JournalPosition, UnreadableNumberEndsTheWalk) {
  // The case number is looked at before the record number, and the first unreadable one stops the
  // search. In record 2 the case 43 is taken, then "x" ends the walk and record 7 stays from the
  // row before. In record 5 the case fails at once, so even the readable record number 8 is not
  // reached and both old values, 42 and 7, remain.
  const UnreadableNumberCase cases[] = {
      {"record number not a number", "/ZL_LIST/ZAP[2]/Z_SL/SL/DS1", "43", "7"},
      {"record number too large", "/ZL_LIST/ZAP[4]/Z_SL/SL/DS1", "44", "7"},
      {"case number too large", "/ZL_LIST/ZAP[5]/Z_SL/SL/DS1", "42", "7"},
  };
  for (const auto& c : cases) {
    // Resets the carried numbers to record 7 and case 42, so that one row of the table cannot
    // influence the next.
    report("/ZL_LIST/ZAP[1]/Z_SL/SL/USL/CODE_USL");
    const auto& row = report(c.xpath);
    EXPECT_EQ(row.colIDCASE, c.idcase) << c.title;
    EXPECT_EQ(row.colVALUE, c.record) << c.title;
  }
}

struct OutsideRecordCase {
  const char* title;
  const char* xpath;  // none: a row without a node
  bool logicalControl;
  // Empty when the reading is in no record.
  std::optional<int> readingRecord;  // the record the reading is in
  const char* record;
  const char* idcase;
  const char* service;
};

// Each row is written after a row of record 7, case 42, so stale numbers would show.
TEST_F(JournalPosition, RowsOutsideEveryRecordCarryNoRecordCaseOrService) {
  const FakeControl flk(false);
  // A control row goes by its node and ignores the reading's record, hence blanks on the header
  // despite 7. Inside PACIENT it finds record 7, keeps case 42 from the row before and has no
  // service. A reading row goes by the position: with record 8 set and no node it yields 8, the
  // carried case 42 and the counter 3.
  const OutsideRecordCase cases[] = {
      {"logical control on the header", "/ZL_LIST/ZGLV/VERSION", true, 7, "", "", ""},
      {"logical control without a node", nullptr, true, 7, "", "", ""},
      {"logical control in a record", "/ZL_LIST/ZAP[1]/PACIENT/NPOLIS", true, std::nullopt, "7",
       "42", ""},
      {"reading after its records", "/ZL_LIST/ZGLV/VERSION", false, std::nullopt, "", "", ""},
      {"file list row before any record", nullptr, false, std::nullopt, "", "", ""},
      {"person of a person file", nullptr, false, 8, "8", "42", "3"},
  };
  for (const auto& c : cases) {
    report("/ZL_LIST/ZAP[1]/Z_SL/SL/USL/CODE_USL", &flk);
    // Set after the preparatory row, so it applies to the row under test.
    session.state().position.record = c.readingRecord;
    session.SetCurrentNode(c.xpath != nullptr ? select(c.xpath) : xml::Node{});
    session.writeLog("сообщение", base::JournalCode::Logic, c.logicalControl ? &flk : nullptr);
    const auto& row = session.journal().rows().back();
    EXPECT_EQ(row.colVALUE, c.record) << c.title;
    EXPECT_EQ(row.colIDCASE, c.idcase) << c.title;
    EXPECT_EQ(row.colNUMUSL, c.service) << c.title;
  }
}

TEST(JournalValue, HugeValueIsEchoedCutWithAnEllipsis) {
  // The bound is 1000 bytes. In B the two-byte Ж would occupy bytes 1000 and 1001, so the cut
  // steps back to 999 rather than split it. C has exactly 1000 bytes and stays whole, without an
  // ellipsis.
  const std::string huge = "<A><B>" + std::string(999, 'x') + "Жизнь" + std::string(5000, 'y') +
                           "</B><C>" + std::string(1000, 'z') + "</C></A>";
  const auto document = xml::loadDocumentFromText(huge).document;
  const test::TempFolder folder;
  RecordingHost host;
  CheckSession session(host, folder.path(), true);
  session.SetCurrentNode(document->select_node("/A/B").node());
  session.writeLog("сообщение", base::JournalCode::Logic);
  session.SetCurrentNode(document->select_node("/A/C").node());
  session.writeLog("сообщение", base::JournalCode::Logic);
  EXPECT_EQ(session.journal()[0].colVALFIELD, std::string(999, 'x') + "…");
  EXPECT_EQ(session.journal()[1].colVALFIELD, std::string(1000, 'z'));
}

// Whole UTF-8 characters only: no lead byte without its continuation, none the other way round.
bool wholeCharacters(const std::string& text) {
  // Counts the continuation bytes still owed to the current character. For Ж, bytes D0 96, the
  // lead sets it to 1 and the next byte brings it back to 0.
  std::size_t expected = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) == 0x80) {
      if (expected == 0) {
        return false;
      }
      --expected;
      continue;
    }
    if (expected != 0) {
      return false;
    }
    expected = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
  }
  // A text cut right after a lead byte ends with a debt and fails here.
  return expected == 0;
}

// A rule that puts a megabyte of an element's text into its message, a service number and an
// element name of thousands of bytes: each cell keeps at most the value column's bound.
TEST(JournalCells, EveryInsertedTextIsCutAtTheValueColumnsBound) {
  const std::string element(3000, 'E');
  const std::string registry =
      "<ZL_LIST><ZAP><N_ZAP>1</N_ZAP><Z_SL><IDCASE>2</IDCASE><SL><USL>"
      "<IDSERV>" +
      std::string(5000, '9') + "</IDSERV><" + element + ">v</" + element +
      "></USL></SL></Z_SL></ZAP></ZL_LIST>";
  const auto document = xml::loadDocumentFromText(registry).document;
  const test::TempFolder folder;
  RecordingHost host;
  CheckSession session(host, folder.path(), true);
  session.state().position.file = "HM010001T09001_240101";
  std::string value;
  // Each pair takes 3 bytes, so the value comes to 900000 bytes, and mixing widths lets a cut at a
  // fixed byte fall inside a character.
  for (int i = 0; i < 300000; ++i) {
    value += "Жb";
  }
  const std::string message = "Значение " + value + " не найдено в справочнике V021.";
  const FakeControl control(false);
  session.SetCurrentNode(document->select_node(("//" + element).c_str()).node());
  session.writeLog(message, base::JournalCode::Logic, &control);

  const base::JournalRow& row = session.journal()[0];
  for (const std::string& cell : base::journalCells(row)) {
    // The ellipsis is added on top of the bound and takes 3 bytes in UTF-8.
    EXPECT_LE(cell.size(), base::kMaxCellBytes + std::string("…").size());
    EXPECT_TRUE(wholeCharacters(cell)) << cell.substr(0, 40);
  }
  // A message loses its middle, not its tail, so the wording on both sides of the inserted value
  // survives. The service number and element name below are cut at the end instead.
  EXPECT_TRUE(row.colCOMMENT.starts_with("Значение ЖbЖb")) << row.colCOMMENT.substr(0, 40);
  EXPECT_TRUE(row.colCOMMENT.ends_with("Жb не найдено в справочнике V021.")) << row.colCOMMENT;
  EXPECT_NE(row.colCOMMENT.find("…"), std::string::npos);
  EXPECT_EQ(row.colNUMUSL, std::string(1000, '9') + "…");
  EXPECT_EQ(row.colELNAME, std::string(1000, 'E') + "…");
  EXPECT_EQ(row.colBLNAME, "USL");
  EXPECT_EQ(host.console.back(), row.colCOMMENT) << "the console prints what the journal keeps";
}

TEST(JournalText, TabsAndLineBreaksInACellKeepTheRowOnOneLine) {
  base::ErrorJournal journal;
  base::JournalRow& row = journal.append();
  row.colN = "1";
  row.colVALFIELD = "a\tb\r\nc";
  row.colCOMMENT = "строка 1\nстрока 2\t(см. SCHET)";
  const test::TempFolder folder;
  ASSERT_TRUE(base::writeJournalText(journal, folder / "j.log"));
  // Each tab, carriage return and line feed becomes one space, so the CR LF pair leaves two spaces
  // between b and c. The replacement happens in the written text and leaves the stored row as it
  // was.
  EXPECT_EQ(test::readFile(folder / "j.log"),
            "1\t\t\t\ta b  c\t\t\t\t\tстрока 1 строка 2 (см. SCHET)\n");
  EXPECT_EQ(journal[0].colCOMMENT, "строка 1\nстрока 2\t(см. SCHET)") << "the grid keeps the text";
}

}  // namespace
}  // namespace flk::shell
