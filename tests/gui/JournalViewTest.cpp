/*
 * Compares what the journal side of the main window shows with the journal that a finished check
 * has left in the session. SetUp runs one check over a faulty archive, so a test begins with rows
 * in place and then works the code list, the filter box, the sorting or the selection. The grid
 * shows a filter model laid over the journal model, so its row numbers can differ from the
 * journal's. An index found in the journal therefore passes through mapFromSource before it is
 * selected.
 */
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "WindowFixture.h"
#include "gui/ErrorCodePanel.h"
#include "gui/JournalFilterModel.h"
#include "gui/JournalModel.h"
#include "gui/XmlPanel.h"

namespace flk::test {
namespace {

// Several kinds of fault in one archive give rows with different codes. The tests rely on that
// mix: a filter must have something to hide, and a second code must exist beside the first.
gen::RegistryOptions faultyOptions() {
  gen::RegistryOptions options;
  options.records = 40;
  options.faults = {"wrong-sum", "unknown-code", "bad-date", "wrong-snils"};
  return options;
}

// After a check whose journal holds rows of several codes.
class JournalViewTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function, so without this test the next
    // line would go on with a half-built fixture.
    ASSERT_FALSE(HasFatalFailure());
    window().BeginCheck(QString::fromStdString(writeArchive(faultyOptions()).string()));
    ASSERT_TRUE(waitForCheck());
  }
};

TEST_F(JournalViewTest, CodeListCountsRowsAndFiltersTheGridByClick) {
  // The map keeps its codes sorted, and the loop below expects the panel to list them in that same
  // order.
  std::map<std::string, int> expected;
  for (const auto& row : program().session().journal().rows()) {
    ++expected[row.colOSHIB];
  }
  ASSERT_GE(expected.size(), 2u);
  gui::ErrorCodePanel* codes = window().codePanel();
  // One item more than there are codes: item 0 brings back the whole journal, so the codes start
  // at item 1.
  ASSERT_EQ(codes->count(), static_cast<int>(expected.size()) + 1);
  int item = 1;
  for (const auto& [code, count] : expected) {
    QListWidgetItem* entry = codes->item(item++);
    EXPECT_EQ(entry->text().toStdString(), code + " (" + std::to_string(count) + ")");
    const QRect place = codes->visualItemRect(entry);
    QTest::mouseClick(codes->viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_EQ(window().journalFilter()->rowCount(), count) << code;
  }
  QTest::mouseClick(codes->viewport(), Qt::LeftButton, {},
                    codes->visualItemRect(codes->item(0)).center());
  EXPECT_EQ(window().journalFilter()->rowCount(), window().journalModel()->rowCount());
}

TEST_F(JournalViewTest, FilterBoxAndSortingWorkOnEveryColumn) {
  const int all = window().journalModel()->rowCount();
  QTest::keyClicks(window().filterBox(), "V021");
  EXPECT_GT(window().journalFilter()->rowCount(), 0);
  EXPECT_LT(window().journalFilter()->rowCount(), all);
  window().filterBox()->clear();
  EXPECT_EQ(window().journalFilter()->rowCount(), all);

  // Numbers sort by value: the descending row number column starts with the last row.
  window().journalView()->sortByColumn(0, Qt::DescendingOrder);
  // Compared as text, "9" would come before "12" in descending order; with 12 rows the first cell
  // has to be 12.
  EXPECT_EQ(window().journalFilter()->index(0, 0).data().toInt(), all);
  window().journalView()->sortByColumn(8, Qt::AscendingOrder);
  // A null string converts to 0, so the first code is compared with 0.
  QString previous;
  for (int row = 0; row < all; ++row) {
    const QString code = window().journalFilter()->index(row, 8).data().toString();
    EXPECT_LE(previous.toInt(), code.toInt());
    previous = code;
  }
  window().journalView()->sortByColumn(-1, Qt::AscendingOrder);
}

TEST_F(JournalViewTest, SelectedRowShowsItsElementHighlighted) {
  const auto& rows = program().session().journal().rows();
  const auto found = std::find_if(rows.begin(), rows.end(), [](const base::JournalRow& row) {
    return row.colELNAME == "PRVS";
  });
  ASSERT_NE(found, rows.end());
  const int index = static_cast<int>(found - rows.begin());
  window().journalView()->setCurrentIndex(
      window().journalFilter()->mapFromSource(window().journalModel()->index(index, 0)));
  const QString marked = window().xmlPanel()->markedText();
  EXPECT_EQ(marked.trimmed().toStdString(), "<PRVS>999</PRVS>");
  EXPECT_TRUE(window().xmlPanel()->toPlainText().startsWith("<SL>"));
}

// With the fund's check lists loaded, a row whose code names a federal check shows the check's
// description as its tool tip and above its XML; other rows show none.
TEST_F(JournalViewTest, RowOfAFederalCheckShowsItsDescription) {
  const auto& rows = program().session().journal().rows();
  const std::string code = rows.front().colOSHIB;
  const auto other = std::find_if(rows.begin(), rows.end(), [&code](const base::JournalRow& row) {
    return row.colOSHIB != code;
  });
  ASSERT_NE(other, rows.end());
  // The lambda is stored in the session, so it holds its own copy of the code. For another code it
  // returns an empty string, which stands for "no description".
  program().session().protocols.describeCheck = [code](std::string_view asked) {
    return asked == code ? "элемент ZL_LIST/ZAP/Z_SL/SUMV; " + code : std::string();
  };
  const auto select = [this](int index) {
    window().journalView()->setCurrentIndex(
        window().journalFilter()->mapFromSource(window().journalModel()->index(index, 0)));
  };
  const std::string expected = "элемент ZL_LIST/ZAP/Z_SL/SUMV; " + code;
  gui::JournalModel* model = window().journalModel();
  EXPECT_EQ(model->index(0, 9).data(Qt::ToolTipRole).toString().toStdString(), expected);
  select(0);
  // isVisibleTo leaves out whether the window itself is on screen.
  EXPECT_TRUE(window().checkDescription()->isVisibleTo(&window()));
  EXPECT_EQ(window().checkDescription()->text().toStdString(), expected);

  const int otherIndex = static_cast<int>(other - rows.begin());
  // Without a description the model must give an invalid value, not an empty text.
  EXPECT_FALSE(model->index(otherIndex, 9).data(Qt::ToolTipRole).isValid());
  select(otherIndex);
  EXPECT_FALSE(window().checkDescription()->isVisibleTo(&window()));
  program().session().protocols.describeCheck = {};
}

}  // namespace
}  // namespace flk::test
