#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QTabWidget>

class QsciScintilla;

namespace flk::nsi {
class LocalDatabase;
}

namespace flk::gui {

class QueryResultView;

// "Запрос": an SQL editor over the program's local database and the result of its last run.
// Each window is independent, has its own task-bar button and is destroyed when closed.
class QueryWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit QueryWindow(nsi::LocalDatabase& database, QWidget* parent = nullptr);
  ~QueryWindow() override;

  // "Запуск": runs the editor's text; an engine error is shown and the previous result stays.
  void run();
  // "Лицензии МО": the stored licence script replaces the editor's text.
  void loadLicenceScript();

  QsciScintilla* editor() const { return editor_; }
  QueryResultView* resultView() const { return result_; }
  QTabWidget* pages() const { return pages_; }

 private:
  void updateFooter();

  nsi::LocalDatabase& database_;
  QsciScintilla* editor_;
  QLabel* footer_;
  QueryResultView* result_;
  QTabWidget* pages_;
};

}  // namespace flk::gui
