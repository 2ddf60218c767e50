/*
 * Tests the SQL query window: its editor, result grid, table list, export and the limits on what a
 * statement may do. Most tests open a window through the menu, pass a text to runSql and read the
 * grid once the query has ended. A query runs beside the window, so waiting for its end comes
 * before reading the result. Failures and cancelling end in a message box, whose answer has to be
 * queued before the query is started or stopped.
 */
#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include "WindowFixture.h"
#include "gui/QueryResultView.h"
#include "gui/QueryWindow.h"

namespace flk::test {
namespace {

using QueryWindowTest = WindowTest;

std::vector<std::string> headers(const gui::QueryResultView& view) {
  std::vector<std::string> captions;
  for (int column = 0; column < view.model()->columnCount(); ++column) {
    captions.push_back(view.model()->headerData(column, Qt::Horizontal).toString().toStdString());
  }
  return captions;
}

// A new window is added at the end of the list, so the last entry is the one this call has opened.
gui::QueryWindow* openQueryWindow(gui::MainWindow& window) {
  window.action("menuQuery")->trigger();
  return window.queryWindows().back().data();
}

// "Запуск" (F9) on the text.
void runSql(gui::QueryWindow& query, const QString& sql) {
  query.editor()->setText(sql);
  QAction* start = query.findChild<QAction*>("runQuery");
  ASSERT_EQ(start->shortcut(), QKeySequence(Qt::Key_F9));
  start->trigger();
  // After this wait the caller can read the grid at once. If the query is expected to fail, the
  // caller must have queued the answer to the error box before calling.
  query.waitForQuery();
}

// The query's result as the grid shows it: one cell.
QString firstCell(gui::QueryWindow& query) {
  // An empty result has no such cell and gives an empty string, which converts to 0; a test that
  // needs a count must therefore check that it is above 0.
  return query.resultView()->model()->index(0, 0).data().toString();
}

TEST_F(QueryWindowTest, TwoWindowsKeepTheirOwnResults) {
  gui::QueryWindow* first = openQueryWindow(window());
  gui::QueryWindow* second = openQueryWindow(window());
  ASSERT_NE(first, second);
  EXPECT_EQ(first->windowTitle(), "Запрос");
  // Without a parent the query window stands by itself and is not a child of the main window.
  EXPECT_EQ(first->parent(), nullptr);

  runSql(*first, "select MCOD, NAM_MOP from tblF003 order by MCOD");
  second->loadLicenceScript();
  second->run();
  second->waitForQuery();
  // Both queries have run by now, so the captions and rows below show that the second result did
  // not replace the first. Page 1 is the one a successful query leads to.
  EXPECT_EQ(first->pages()->currentIndex(), 1);
  EXPECT_EQ(headers(*first->resultView()), (std::vector<std::string>{"MCOD", "NAM_MOP"}));
  EXPECT_EQ(headers(*second->resultView()),
            (std::vector<std::string>{"Код МО", "Профиль МП", "Условия оказания МП", "Вид МП"}));
  EXPECT_GT(first->resultView()->model()->rowCount(), 0);
  EXPECT_GT(second->resultView()->model()->rowCount(), 0);
  first->close();
  second->close();
}

TEST_F(QueryWindowTest, EngineErrorIsShownAndThePreviousResultStays) {
  gui::QueryWindow* query = openQueryWindow(window());
  runSql(*query, "select code_mo from K008 join K008_MO_BRANCHES b on b.OWNER = K008.N_ZAP");
  const int rows = query->resultView()->model()->rowCount();
  ASSERT_GT(rows, 0);
  // The message is searched for together with the caption. For the empty statement the search is
  // for "Ошибка|" alone, so its text is left open and just the error box is required.
  const struct {
    const char* sql;
    const char* message;
  } failures[] = {
      {"select * from nosuch", "no such table: nosuch"},
      {"", ""},
  };
  for (const auto& failure : failures) {
    answers.pressOk();
    runSql(*query, failure.sql);
    ASSERT_TRUE(answers.done()) << failure.sql;
    EXPECT_NE(answers.messages.back().find(std::string("Ошибка|") + failure.message),
              std::string::npos)
        << answers.messages.back();
    // The successful query had turned to the result page; an error leads back to page 0 while the
    // old rows stay in the grid.
    EXPECT_EQ(query->pages()->currentIndex(), 0);
    EXPECT_EQ(query->resultView()->model()->rowCount(), rows);
  }
  query->close();
}

TEST_F(QueryWindowTest, ResultGridFiltersSearchesAndHidesColumns) {
  gui::QueryWindow* query = openQueryWindow(window());
  runSql(*query, "select MCOD, NAM_MOP from tblF003 order by MCOD");
  gui::QueryResultView* view = query->resultView();
  const int all = view->model()->rowCount();
  ASSERT_GT(all, 1);
  // Entry 0 lifts the filter, and the values come after it. The positions used below need a list
  // of at least four entries.
  const QStringList choices = view->filterChoices(0);
  EXPECT_EQ(choices.front(), "(Все)");
  view->filterModel()->setColumnValue(0, choices.at(2));
  EXPECT_EQ(view->model()->rowCount(), 1);
  // No value at all removes the filter, which differs from filtering for an empty text.
  view->filterModel()->setColumnValue(0, std::nullopt);
  EXPECT_EQ(view->model()->rowCount(), all);

  // The search starts from the current cell, so that is set to the first row beforehand.
  view->setCurrentIndex(view->model()->index(0, 0));
  view->keyboardSearch(choices.at(3));
  EXPECT_EQ(view->currentIndex().data().toString(), choices.at(3));
  EXPECT_GT(view->columnWidth(1), view->fontMetrics().horizontalAdvance("NAM_MOP"));

  view->filterHeader()->setSectionHidden(1, true);
  // Moving a section changes its place on screen and not its logical index, so column 1 is still
  // the hidden one afterwards.
  view->filterHeader()->moveSection(0, 1);
  EXPECT_TRUE(view->isColumnHidden(1));
  EXPECT_EQ(view->editTriggers(), QAbstractItemView::NoEditTriggers);
  query->close();
}

TEST_F(QueryWindowTest, EditorHighlightsSqlNumbersItsLinesAndShowsTheCursorInItsFooter) {
  gui::QueryWindow* query = openQueryWindow(window());
  QsciScintilla* editor = query->editor();
  EXPECT_NE(qobject_cast<QsciLexerSQL*>(editor->lexer()), nullptr);
  EXPECT_TRUE(editor->marginLineNumbers(0));
  EXPECT_GT(editor->marginWidth(0), 0);
  editor->setText("select MCOD\nfrom tblF003\nwhere MCOD > 0");
  editor->setCursorPosition(1, 5);
  // The editor tells where its cursor is once it has updated its view.
  const QLabel* footer = query->findChild<QLabel*>("editorFooter");
  EXPECT_TRUE(QTest::qWaitFor([&] { return footer->text() == "Строка 2, столбец 6    Строк: 3"; }))
      << footer->text().toStdString();
  query->close();
}

// The window queries a read-only copy: a statement that would change a table is refused and the
// tables a check reads stay as they were.
TEST_F(QueryWindowTest, StatementsThatWouldChangeDataAreRefused) {
  gui::QueryWindow* query = openQueryWindow(window());
  runSql(*query, "select count(*) from tblF003");
  const QString count = firstCell(*query);
  ASSERT_GT(count.toInt(), 0);
  // The last statement begins like a query and still deletes, so judging by the first word would
  // let it through. The one that creates a table touches no existing rows and is refused as well.
  for (const char* sql : {"DELETE FROM tblF003", "update tblF003 set MCOD = 0",
                          "insert into tblF003 (MCOD) values (1)", "drop table tblF003",
                          "create table t (a)", "with x as (select 1) delete from tblF003"}) {
    answers.pressOk();
    runSql(*query, sql);
    ASSERT_TRUE(answers.done()) << sql;
    EXPECT_EQ(answers.messages.back(), "Ошибка|Запросы на изменение данных не выполняются") << sql;
  }
  // The count is taken again in a newly opened window, so it does not depend on the first window's
  // state.
  gui::QueryWindow* other = openQueryWindow(window());
  runSql(*other, "select count(*) from tblF003");
  EXPECT_EQ(firstCell(*other), count);
  query->close();
  other->close();
}

// Counts up from 1 and adds a row while x is below 25000, so the last row is 25000 and there are
// 25000 in all. It needs no table.
const char* const kManyRows =
    "with recursive n(x) as (select 1 union all select x + 1 from n where x < 25000) "
    "select x from n";

TEST_F(QueryWindowTest, ALargeResultShowsItsFirstRowsAndFetchesTheRestOnDemand) {
  gui::QueryWindow* query = openQueryWindow(window());
  QAction* fetchAll = query->findChild<QAction*>("fetchAll");
  runSql(*query, kManyRows);
  // The first page stops at 10000 rows, yet the footer already knows the full number.
  EXPECT_EQ(query->resultView()->model()->rowCount(), 10000);
  EXPECT_EQ(query->resultFooter()->text(), "показаны первые 10000 строк из 25000");
  ASSERT_TRUE(fetchAll->isEnabled());
  fetchAll->trigger();
  // Fetching the rest runs aside like the query itself and needs its own wait.
  query->waitForQuery();
  EXPECT_EQ(query->resultView()->model()->rowCount(), 25000);
  EXPECT_EQ(query->resultFooter()->text(), "Строк: 25000");
  EXPECT_FALSE(fetchAll->isEnabled());
  query->close();
}

TEST_F(QueryWindowTest, ALongQueryRunsAsideAndStopsOnCancel) {
  gui::QueryWindow* query = openQueryWindow(window());
  // The count returns a single row, so the long time is spent inside the query and not on filling
  // the grid.
  query->editor()->setText(
      "with recursive n(x) as (select 1 union all select x + 1 from n where x < 2000000000) "
      "select count(*) from n");
  // Set up before the start, so that the end of the query cannot be missed.
  QSignalSpy finished(query, &gui::QueryWindow::queryFinished);
  query->findChild<QAction*>("runQuery")->trigger();
  QTest::qWait(200);
  // The window stays live while the query works.
  EXPECT_TRUE(query->running());
  EXPECT_TRUE(query->findChild<QAction*>("cancelQuery")->isEnabled());
  EXPECT_FALSE(query->findChild<QAction*>("runQuery")->isEnabled());
  // Stopping a query also ends in a message box, so the answer is queued before the cancel
  // command.
  answers.pressOk();
  query->findChild<QAction*>("cancelQuery")->trigger();
  ASSERT_TRUE(finished.wait(30000));
  EXPECT_EQ(answers.messages.back(), "Запрос|Запрос прерван");
  EXPECT_FALSE(query->running());
  query->close();
}

TEST_F(QueryWindowTest, ListsItsTablesAndExportsTheResult) {
  gui::QueryWindow* query = openQueryWindow(window());
  QListWidget* tables = query->tableList();
  ASSERT_FALSE(tables->findItems("tblF003", Qt::MatchExactly).isEmpty());
  EXPECT_FALSE(tables->findItems("K008", Qt::MatchExactly).isEmpty());
  // The signal is emitted in place of a real double click; the table's name arrives in the editor
  // in quotes.
  emit tables->itemDoubleClicked(tables->findItems("tblF003", Qt::MatchExactly).front());
  EXPECT_EQ(query->editor()->text(), "select * from \"tblF003\"");

  runSql(*query, "select 'a;b' as \"Поле\", 2 as n union all select 'в', 3");
  ASSERT_TRUE(query->exportTo(QString::fromStdString((inbox / "result.csv").string())));
  // The text starts with the UTF-8 byte order mark, fields are split by semicolons and lines end
  // in CRLF. The field a;b holds the separator and is therefore quoted, while в is not.
  EXPECT_EQ(readFile(inbox / "result.csv"), "\xEF\xBB\xBFПоле;n\r\n\"a;b\";2\r\nв;3\r\n");
  ASSERT_TRUE(query->exportTo(QString::fromStdString((inbox / "result.xls").string())));
  EXPECT_EQ(readFile(inbox / "result.xls").substr(0, 4), "\xD0\xCF\x11\xE0");
  query->close();
}

}  // namespace
}  // namespace flk::test
