#pragma once

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QTabWidget>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "gui/CheckRunner.h"
#include "nsi/LocalDatabase.h"

class QsciScintilla;

namespace flk::gui {

class QueryResultView;

// "Запрос": an SQL editor over a read-only copy of the program's local database, the list of its
// tables and the result of the last run. A query runs on a worker thread and can be stopped; the
// result grid takes its first rows and says how many there are, the rest on demand. Each window
// is independent, has its own task-bar button and is destroyed when closed.
class QueryWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Rows a run shows at first.
  static constexpr std::size_t kFirstRows = 10000;

  explicit QueryWindow(nsi::LocalDatabase& database, QWidget* parent = nullptr);
  ~QueryWindow() override;

  // "Запуск": runs the editor's text; an engine error is shown and the previous result stays.
  void run();
  // "Показать все строки": runs the last query again for all its rows.
  void fetchAll();
  // "Прервать": stops the running query.
  void cancel();
  // "Лицензии МО": the stored licence script replaces the editor's text.
  void loadLicenceScript();
  // "Сохранить результат": the rows shown as an Excel 97-2003 workbook or as CSV.
  void exportResult();
  // Writes the rows shown to the file, as CSV when its name ends with .csv, else as a workbook.
  // False when it could not be written.
  bool exportTo(const QString& fileName) const;
  bool running() const { return runner_.running(); }
  // Waits for the running query and shows its outcome (tests).
  void waitForQuery();

  QsciScintilla* editor() const { return editor_; }
  QueryResultView* resultView() const { return result_; }
  QTabWidget* pages() const { return pages_; }
  QListWidget* tableList() const { return tables_; }
  // "показаны первые N строк из M", or the row count of a whole result.
  QLabel* resultFooter() const { return resultFooter_; }

 signals:
  // A query ended, with a result or an error.
  void queryFinished();

 private:
  void start(const std::string& sql, std::size_t limit);
  void finished();
  void updateFooter();
  void updateCommands();
  void fillTableList();
  // The rows shown with the caption row, as text cells.
  std::vector<std::vector<std::string>> shownRows() const;

  nsi::LocalDatabase& database_;
  // The copy the queries read, made anew for each new query on the worker; the mutex guards its
  // replacement against a cancel from the window.
  std::mutex copyMutex_;
  std::unique_ptr<nsi::LocalDatabase> copy_;
  CheckRunner runner_;
  std::string lastSql_;
  // What the worker leaves for the window thread once it has ended.
  std::optional<nsi::QueryPage> outcome_;
  std::string error_;
  std::atomic<bool> cancelled_{false};
  // The result shown.
  std::optional<nsi::QueryPage> page_;

  QsciScintilla* editor_;
  QLabel* footer_;
  QueryResultView* result_;
  QLabel* resultFooter_;
  QTabWidget* pages_;
  QListWidget* tables_;
  QAction* start_ = nullptr;
  QAction* cancel_ = nullptr;
  QAction* fetchAll_ = nullptr;
  QAction* export_ = nullptr;
};

}  // namespace flk::gui
