#include "gui/QueryWindow.h"

#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

#include <QFontDatabase>
#include <QMessageBox>
#include <QToolBar>
#include <QVBoxLayout>

#include "gui/QueryResultView.h"
#include "nsi/LicenceReference.h"
#include "nsi/LocalDatabase.h"

namespace flk::gui {

QueryWindow::QueryWindow(nsi::LocalDatabase& database, QWidget* parent)
    : QMainWindow(parent),
      database_(database),
      editor_(new QsciScintilla),
      footer_(new QLabel),
      result_(new QueryResultView),
      pages_(new QTabWidget) {
  setObjectName("frmTester");
  setWindowTitle("Запрос");
  setAttribute(Qt::WA_DeleteOnClose);

  auto* lexer = new QsciLexerSQL(editor_);
  lexer->setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  editor_->setLexer(lexer);
  editor_->setObjectName("sqlEditor");
  editor_->setUtf8(true);
  editor_->setMarginType(0, QsciScintilla::NumberMargin);
  editor_->setMarginWidth(0, "00000");
  editor_->setMarginLineNumbers(0, true);
  editor_->setAutoIndent(true);
  editor_->setBraceMatching(QsciScintilla::SloppyBraceMatch);
  footer_->setObjectName("editorFooter");
  connect(editor_, &QsciScintilla::cursorPositionChanged, this, &QueryWindow::updateFooter);
  connect(editor_, &QsciScintilla::textChanged, this, &QueryWindow::updateFooter);

  auto* code = new QWidget;
  auto* codeLayout = new QVBoxLayout(code);
  codeLayout->setContentsMargins(0, 0, 0, 0);
  codeLayout->addWidget(editor_, 1);
  codeLayout->addWidget(footer_);
  pages_->addTab(code, "Код");
  pages_->addTab(result_, "Результат");
  setCentralWidget(pages_);

  QToolBar* tools = addToolBar("Запрос");
  QAction* start = tools->addAction("Запуск", this, &QueryWindow::run);
  start->setObjectName("runQuery");
  start->setShortcut(Qt::Key_F9);
  start->setShortcutContext(Qt::WindowShortcut);
  start->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  QAction* licences = tools->addAction("Лицензии МО", this, &QueryWindow::loadLicenceScript);
  licences->setObjectName("licenceScript");
  tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  updateFooter();
  resize(900, 600);
}

QueryWindow::~QueryWindow() = default;

void QueryWindow::run() {
  const std::string sql = editor_->text().toStdString();
  try {
    const nsi::MemTable table = database_.query(sql);
    result_->setResult(table);
    pages_->setCurrentWidget(result_);
  } catch (const nsi::SqlError& failure) {
    pages_->setCurrentIndex(0);
    QMessageBox box(QMessageBox::Critical, "Ошибка", QString::fromStdString(failure.what()),
                    QMessageBox::Ok, this);
    box.exec();
  }
}

void QueryWindow::loadLicenceScript() {
  editor_->setText(QString::fromStdString(nsi::licenceListScript()));
  pages_->setCurrentIndex(0);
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
