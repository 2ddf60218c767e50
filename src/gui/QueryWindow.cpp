/*
 * Runs SQL from an editor against a read-only copy of the local database and saves the resulting
 * grid as CSV or a workbook. Both run() and fetchAll() go through start(), which hands the query
 * to runner_. The worker leaves either outcome_ or error_, and finished() then turns that into
 * page_ and the grid, or into a message box. One query runs at a time, and the window takes up
 * those two members only after the run has ended. The pointer copy_ has a mutex because cancel()
 * uses it while the worker may be replacing it.
 */
#include "gui/QueryWindow.h"

#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

#include <QFileDialog>
#include <QFontDatabase>
#include <QMessageBox>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <fstream>

#include "gui/QueryResultView.h"
#include "gui/UserSettings.h"
#include "nsi/LicenceReference.h"
#include "protocol/xls/BiffWorkbook.h"

namespace flk::gui {
namespace {

const QString kExportDialog = "queryExport";
const QString kCsvFilter = "CSV (*.csv)";
const QString kXlsFilter = "Excel 97-2003 (*.xls)";

// A CSV cell as Excel reads it in a Russian locale: ";" separates, quotes double.
std::string csvCell(const std::string& text) {
  // Text without a separator, quote or line break goes out unchanged. Otherwise a;"b" becomes
  // "a;""b""": one quote at each end, and each inner quote written twice.
  if (text.find_first_of(";\"\r\n") == std::string::npos) {
    return text;
  }
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c;
    if (c == '"') {
      quoted += '"';
    }
  }
  return quoted + '"';
}

bool writeCsv(const std::vector<std::vector<std::string>>& rows,
              const std::filesystem::path& path) {
  // Binary mode keeps the "\r\n" written below as it is; text mode on Windows would turn it into
  // "\r\r\n".
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // The byte-order mark tells Excel the text is UTF-8.
  file << "\xEF\xBB\xBF";
  for (const auto& row : rows) {
    for (std::size_t cell = 0; cell < row.size(); ++cell) {
      // The separator goes before every cell but the first, so a row has no trailing ";".
      file << (cell == 0 ? "" : ";") << csvCell(row[cell]);
    }
    file << "\r\n";
  }
  // Flushing first brings out errors still hidden in the buffer, such as a full disk. A file that
  // failed to open also ends here as false, since writes to a failed stream do nothing.
  return static_cast<bool>(file.flush());
}

// The rows in sheets of at most the rows a BIFF8 sheet holds, each with the caption row.
bool writeXls(const std::vector<std::vector<std::string>>& rows,
              const std::filesystem::path& path) {
  // One row of each sheet is kept for the captions.
  constexpr std::size_t kRowsPerSheet = protocol::xls::kMaxSheetRows - 1;
  std::vector<protocol::xls::Worksheet> sheets;
  // Row 0 holds the captions, so data starts at 1. If a sheet holds 65536 rows, 100000 data rows
  // give a first sheet with rows 1 to 65535 and a second with rows 65536 to 100000. The
  // sheets.empty() test lets a result without data still produce one sheet with its captions.
  for (std::size_t first = 1; first < rows.size() || sheets.empty(); first += kRowsPerSheet) {
    protocol::xls::Worksheet sheet;
    sheet.name = sheets.empty() ? "Результат" : "Результат " + std::to_string(sheets.size() + 1);
    // Needs at least one row in the input; shownRows() provides it by putting the caption row
    // first even when the grid is empty.
    sheet.rows.push_back(rows.front());
    const std::size_t last = std::min(rows.size(), first + kRowsPerSheet);
    sheet.rows.insert(sheet.rows.end(),
                      rows.begin() + static_cast<std::ptrdiff_t>(std::min(first, last)),
                      rows.begin() + static_cast<std::ptrdiff_t>(last));
    sheets.push_back(std::move(sheet));
  }
  return protocol::xls::writeWorkbook(sheets, path);
}

}  // namespace

QueryWindow::QueryWindow(nsi::LocalDatabase& database, QWidget* parent)
    : QMainWindow(parent),
      database_(database),
      editor_(new QsciScintilla),
      footer_(new QLabel),
      result_(new QueryResultView),
      resultFooter_(new QLabel),
      pages_(new QTabWidget),
      tables_(new QListWidget) {
  setObjectName("frmTester");
  setWindowTitle("Запрос");
  // Closing deletes the window, so the destructor has to deal with a query that is still running.
  setAttribute(Qt::WA_DeleteOnClose);

  // The editor is the lexer's parent and deletes it; setLexer() does not take ownership.
  auto* lexer = new QsciLexerSQL(editor_);
  lexer->setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  editor_->setLexer(lexer);
  editor_->setObjectName("sqlEditor");
  editor_->setUtf8(true);
  editor_->setMarginType(0, QsciScintilla::NumberMargin);
  // The string is a sample to measure: the margin is made wide enough for five characters.
  editor_->setMarginWidth(0, "00000");
  editor_->setMarginLineNumbers(0, true);
  editor_->setAutoIndent(true);
  editor_->setBraceMatching(QsciScintilla::SloppyBraceMatch);
  footer_->setObjectName("editorFooter");
  resultFooter_->setObjectName("resultFooter");
  connect(editor_, &QsciScintilla::cursorPositionChanged, this, &QueryWindow::updateFooter);
  connect(editor_, &QsciScintilla::textChanged, this, &QueryWindow::updateFooter);

  auto* code = new QWidget;
  auto* codeLayout = new QVBoxLayout(code);
  codeLayout->setContentsMargins(0, 0, 0, 0);
  codeLayout->addWidget(editor_, 1);
  codeLayout->addWidget(footer_);
  auto* result = new QWidget;
  auto* resultLayout = new QVBoxLayout(result);
  resultLayout->setContentsMargins(0, 0, 0, 0);
  resultLayout->addWidget(result_, 1);
  resultLayout->addWidget(resultFooter_);
  pages_->addTab(code, "Код");
  pages_->addTab(result, "Результат");

  // The tables a query can read; a double click writes a query of the whole table.
  tables_->setObjectName("tableList");
  tables_->setToolTip("Таблицы, доступные запросам");
  connect(tables_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // The text is only placed in the editor; nothing runs until the user starts it. The quotes let
    // a table name that is also an SQL keyword work.
    editor_->setText(QString("select * from \"%1\"").arg(item->text()));
    pages_->setCurrentIndex(0);
  });
  auto* split = new QSplitter(Qt::Horizontal);
  split->addWidget(tables_);
  split->addWidget(pages_);
  split->setStretchFactor(1, 1);
  split->setSizes({180, 720});
  setCentralWidget(split);

  QToolBar* tools = addToolBar("Запрос");
  tools->setObjectName("queryTools");
  start_ = tools->addAction(style()->standardIcon(QStyle::SP_MediaPlay), "Запуск", this,
                            &QueryWindow::run);
  start_->setObjectName("runQuery");
  start_->setShortcut(Qt::Key_F9);
  start_->setShortcutContext(Qt::WindowShortcut);
  cancel_ = tools->addAction(style()->standardIcon(QStyle::SP_MediaStop), "Прервать", this,
                             &QueryWindow::cancel);
  cancel_->setObjectName("cancelQuery");
  cancel_->setShortcut(Qt::Key_Escape);
  fetchAll_ = tools->addAction("Показать все строки", this, &QueryWindow::fetchAll);
  fetchAll_->setObjectName("fetchAll");
  export_ = tools->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton),
                             "Сохранить результат", this, &QueryWindow::exportResult);
  export_->setObjectName("exportResult");
  QAction* licences = tools->addAction("Лицензии МО", this, &QueryWindow::loadLicenceScript);
  licences->setObjectName("licenceScript");
  tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  connect(&runner_, &CheckRunner::finished, this, &QueryWindow::finished);
  fillTableList();
  updateFooter();
  // Has to come after the toolbar is built, because it dereferences the action pointers, which are
  // null until then.
  updateCommands();
  resize(1000, 600);
}

// The worker's lambda uses this window's members, so the thread must have ended before they are
// destroyed. Cancelling first shortens the wait.
QueryWindow::~QueryWindow() {
  cancel();
  runner_.wait();
}

void QueryWindow::fillTableList() {
  try {
    // No lock is needed here: the constructor calls this before any worker has been started.
    copy_ = database_.readOnlyCopy();
    for (const auto& name : copy_->tableNames()) {
      tables_->addItem(QString::fromStdString(name));
    }
  } catch (const nsi::SqlError& failure) {
    tables_->addItem(QString::fromStdString(failure.what()));
  }
}

void QueryWindow::run() {
  start(editor_->text().toStdString(), kFirstRows);
}

void QueryWindow::fetchAll() {
  if (!lastSql_.empty()) {
    start(lastSql_, 0);
  }
}

// Shared path of run() and fetchAll(). A limit of 0 marks a fetch of all rows and any other limit
// a new query; a call during a run is ignored.
void QueryWindow::start(const std::string& sql, std::size_t limit) {
  if (runner_.running()) {
    return;
  }
  lastSql_ = sql;
  // Cleared before the worker starts, so that finished() cannot take an old error or cancellation
  // for one of this run.
  error_.clear();
  cancelled_ = false;
  const bool fresh = limit != 0;
  // The lambda holds its own copy of sql, because the caller's string may be gone or changed while
  // the worker runs.
  runner_.start([this, sql, limit, fresh] {
    try {
      // Each new query reads the tables as they are now; fetching the rest reads the same copy.
      if (fresh || !copy_) {
        // The copy is made outside the lock, so cancel() does not block the window while it is
        // being made. Only the swap is locked, which keeps cancel() from interrupting a copy that
        // is just being destroyed.
        auto copy = database_.readOnlyCopy();
        const std::lock_guard lock(copyMutex_);
        copy_ = std::move(copy);
      }
      // A cancel during the copying could reach only the previous copy, or none, so the flag is
      // what stops this query before it begins.
      if (cancelled_) {
        throw nsi::SqlError("interrupted");
      }
      outcome_ = copy_->queryPage(sql, limit);
    } catch (const nsi::SqlError& failure) {
      error_ = failure.what();
    }
  });
  resultFooter_->setText("Выполняется запрос...");
  updateCommands();
}

void QueryWindow::cancel() {
  if (runner_.running()) {
    // Set before taking the lock: if the worker has not swapped in its new copy yet, it finds the
    // flag afterwards; if it has, interrupt() goes to the new copy.
    cancelled_ = true;
    const std::lock_guard lock(copyMutex_);
    if (copy_) {
      copy_->interrupt();
    }
  }
}

void QueryWindow::waitForQuery() {
  // Called directly so the outcome is shown without an event loop. A later signal for the same run
  // finds outcome_ and error_ empty and only refreshes the commands.
  runner_.wait();
  finished();
}

void QueryWindow::finished() {
  if (runner_.running() || (!outcome_ && error_.empty())) {
    updateCommands();
    return;
  }
  if (outcome_) {
    page_ = std::move(outcome_);
    // A moved-from optional still counts as holding a value, so without the reset the next call
    // would show an emptied result.
    outcome_.reset();
    result_->setResult(page_->rows);
    pages_->setCurrentIndex(1);
  } else {
    // page_ and the grid stay untouched, so the previous result survives a failed or cancelled
    // query.
    pages_->setCurrentIndex(0);
    const QString text = cancelled_ ? QString("Запрос прерван") : QString::fromStdString(error_);
    // The text was taken above. Clearing the error before exec() matters because the box runs its
    // own event loop, and another finished() call there would otherwise open a second box.
    error_.clear();
    updateCommands();
    QMessageBox box(cancelled_ ? QMessageBox::Information : QMessageBox::Critical,
                    cancelled_ ? "Запрос" : "Ошибка", text, QMessageBox::Ok, this);
    box.exec();
  }
  updateCommands();
  emit queryFinished();
}

void QueryWindow::updateCommands() {
  const bool busy = runner_.running();
  start_->setEnabled(!busy);
  cancel_->setEnabled(busy);
  // With 10000 rows fetched out of 25000 this is true and the footer gives both numbers; once all
  // are fetched it is false and only the total appears.
  const bool cut = !busy && page_ && page_->rows.rowCount() < page_->total;
  fetchAll_->setEnabled(cut);
  export_->setEnabled(!busy && page_.has_value());
  if (busy || !page_) {
    return;
  }
  const std::size_t shown = page_->rows.rowCount();
  resultFooter_->setText(
      cut ? QString("показаны первые %1 строк из %2").arg(shown).arg(page_->total)
          : QString("Строк: %1").arg(page_->total));
}

void QueryWindow::loadLicenceScript() {
  editor_->setText(QString::fromStdString(nsi::licenceListScript()));
  pages_->setCurrentIndex(0);
}

std::vector<std::vector<std::string>> QueryWindow::shownRows() const {
  std::vector<std::vector<std::string>> rows;
  // Reads the model behind the grid, not page_. Hiding or dragging columns in the header does not
  // alter a model, so the cells come in model order with hidden columns included.
  const QAbstractItemModel* model = result_->model();
  std::vector<std::string> captions;
  for (int column = 0; column < model->columnCount(); ++column) {
    captions.push_back(model->headerData(column, Qt::Horizontal).toString().toStdString());
  }
  rows.push_back(std::move(captions));
  for (int row = 0; row < model->rowCount(); ++row) {
    std::vector<std::string> cells;
    for (int column = 0; column < model->columnCount(); ++column) {
      cells.push_back(model->index(row, column).data().toString().toStdString());
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

bool QueryWindow::exportTo(const QString& fileName) const {
  const std::filesystem::path path = fileName.toStdString();
  const auto rows = shownRows();
  // The name alone decides the format, in any letter case; every other ending gives a workbook.
  return fileName.endsWith(".csv", Qt::CaseInsensitive) ? writeCsv(rows, path)
                                                        : writeXls(rows, path);
}

void QueryWindow::exportResult() {
  UserSettings settings;
  QFileDialog dialog(this, "Сохранить результат");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({kXlsFilter, kCsvFilter});
  dialog.setDirectory(settings.lastFolder(kExportDialog));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return;
  }
  QString file = dialog.selectedFiles().front();
  const QString extension = dialog.selectedNameFilter() == kCsvFilter ? ".csv" : ".xls";
  // The extension follows the chosen filter, which keeps exportTo() in step with it: "out" with
  // the CSV filter becomes "out.csv", while "out.csv" with the Excel filter becomes "out.csv.xls"
  // and is written as a workbook.
  if (!file.endsWith(extension, Qt::CaseInsensitive)) {
    file += extension;
  }
  settings.rememberChoice(kExportDialog, file);
  if (!exportTo(file)) {
    QMessageBox::critical(this, "Ошибка", "Не удалось записать файл " + file);
  }
}

void QueryWindow::updateFooter() {
  int line = 0;
  int column = 0;
  editor_->getCursorPosition(&line, &column);
  footer_->setText(QString("Строка %1, столбец %2    Строк: %3")
                       .arg(line + 1)
                       .arg(column + 1)
                       .arg(editor_->lines()));
}

}  // namespace flk::gui
