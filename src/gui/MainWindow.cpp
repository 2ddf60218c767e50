/*
 * Builds the main window around the journal grid and keeps it in step with the check that runs on
 * a worker thread. WindowHost signals bring rows, log lines, status and progress; rows go to the
 * model, which the grid shows through the filter, and to the code panel. The state_ object decides
 * which commands are allowed, and applyRunState carries its answers over to the actions. Selecting
 * a row fills the detail and XML panels, and a timer shows the elapsed time and speed. Layout is
 * restored at construction and saved on closing and destruction.
 */
#include "gui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QVBoxLayout>

#include "gui/CutCellToolTips.h"
#include "gui/ErrorCodePanel.h"
#include "gui/JournalFilterModel.h"
#include "gui/JournalModel.h"
#include "gui/QueryWindow.h"
#include "gui/RowDetailPanel.h"
#include "gui/RunPanel.h"
#include "gui/UserSettings.h"
#include "gui/WindowHost.h"
#include "gui/XmlPanel.h"
#include "shell/CheckSession.h"

namespace flk::gui {
namespace {

// The grid's columns as the clerk reads them: number, code and message first, where they are
// seen without scrolling; then the element, its value and where it was found. Model columns.
constexpr std::array<int, 10> kColumnOrder = {0, 8, 9, 3, 4, 5, 6, 7, 2, 1};
// This is the column's number in the model, not its place on the screen, where it stands third.
constexpr int kMessageColumn = 9;
constexpr int kMessageWidth = 420;
// Widths of the short columns: number, code, record, case, service.
constexpr std::array<std::pair<int, int>, 5> kNarrowColumns = {
    {{0, 60}, {8, 80}, {5, 90}, {6, 80}, {7, 80}}};

// Keys of the window's own state in the user's settings.
const QString kGeometryKey = "window/geometry";
const QString kWindowStateKey = "window/state";
// The number filled in is the splitter's index in splitters_.
const QString kSplitterKey = "window/splitter%1";
const QString kColumnsKey = "window/journalColumns";

}  // namespace

MainWindow::MainWindow(shell::CheckSession& session, WindowHost& host, nsi::LocalDatabase& database,
                       QString version, QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      host_(host),
      database_(database),
      version_(std::move(version)),
      excerpts_(session.tmpFolder()) {
  setObjectName("frmMain");
  setWindowTitle("Проверка реестра");
  setWindowIcon(QIcon(":/flk/flk.png"));
  setAcceptDrops(true);
  // The order matters: menus, tool bar and grid use the actions, connectHost needs the log widget,
  // and applyRunState touches the recent menu and the run panel, so it comes after all the
  // builders.
  buildActions();
  buildMenus();
  buildToolBar();
  buildCentre();
  buildStatusBar();
  connectHost();
  host_.setDialogParent(this);
  runTimer_.setInterval(1000);
  connect(&runTimer_, &QTimer::timeout, this, &MainWindow::timerTick);
  connect(&runner_, &CheckRunner::finished, this, &MainWindow::runFinished);
  applyRunState();
  restoreWindowState();
  // The run clears its stop request when it starts: a cancel that came before must survive that.
  base::addRunStartStep(session_.roads,
                        [&session = session_, pending = cancelPending_](base::RunContext&) {
                          if (*pending) {
                            session.ButtonCancelClick();
                          }
                        });
}

MainWindow::~MainWindow() {
  // The cancel goes first, or wait() would last until the check ended by itself. The worker is
  // collected before the members and widgets it reports to are destroyed.
  session_.ButtonCancelClick();
  runner_.wait();
  saveWindowState();
  for (const auto& window : queryWindows_) {
    // Entries can be null once their window is gone, which delete accepts.
    delete window.data();
  }
}

// Caps the size at 1280 by 760 and at the room on the screen: 1366 by 728 gives 1280 by 728.
QSize MainWindow::defaultSize(const QSize& available) {
  return {std::min(1280, available.width()), std::min(760, available.height())};
}

// The name becomes the object name by which action() finds the command later. SP_CustomBase stands
// for no icon.
QAction* MainWindow::addCommand(const QString& name, const QString& text,
                                void (MainWindow::*command)(), QStyle::StandardPixmap icon) {
  auto* action = new QAction(text, this);
  action->setObjectName(name);
  // The ampersand marks the menu's access key and would show up in the tip.
  action->setToolTip(QString(text).remove('&'));
  if (icon != QStyle::SP_CustomBase) {
    action->setIcon(style()->standardIcon(icon));
  }
  connect(action, &QAction::triggered, this, command);
  return action;
}

// Several commands have one action for the tool bar and another for the menu, with different
// texts. applyRunState has to enable both, so a new pair must be added there as well.
void MainWindow::buildActions() {
  clear_ = addCommand("clearJournal", "Очистить журнал", &MainWindow::ClearJournal,
                      QStyle::SP_TrashIcon);
  open_ = addCommand("openRegistry", "Открыть реестр", &MainWindow::OpenRegistry,
                     QStyle::SP_DialogOpenButton);
  save_ = addCommand("saveProtocol", "Сохранить протокол", &MainWindow::SaveJournal,
                     QStyle::SP_DialogSaveButton);
  send_ = addCommand("sendProtocol", "Отправить протокол ФЛК ", &MainWindow::SendProtocol,
                     QStyle::SP_ArrowForward);
  openSaveSend_ = addCommand("openSaveSend", "Открыть, Сохранить и Отправить",
                             &MainWindow::OpenSaveAndSend, QStyle::SP_MediaSeekForward);
  createReport_ = addCommand("createReport", "Протокол об успешном прохождении ФЛК",
                             &MainWindow::CreateRepBtnClick, QStyle::SP_FileDialogDetailedView);
  menuClear_ = addCommand("menuClear", "О&чистить журнал", &MainWindow::ClearJournal);
  menuOpen_ = addCommand("menuOpen", "&Открыть...", &MainWindow::OpenRegistry);
  menuRecheck_ = addCommand("menuRecheck", "&Проверить снова", &MainWindow::Recheck);
  menuSaveProtocol_ =
      addCommand("menuSaveProtocol", "&Сохранить протокол", &MainWindow::SaveProtocol);
  menuSave_ = addCommand("menuSave", "Сохранить &журнал как...", &MainWindow::SaveJournal);
  menuSend_ = addCommand("menuSend", "Отп&равить протокол", &MainWindow::SendProtocol);
  batch_ = addCommand("menuBatch", "Пакетная о&бработка файлов", &MainWindow::ToggleBatchPanel);
  // The check mark is also the state that setBatchPanel reads to decide whether a new panel is
  // shown.
  batch_->setCheckable(true);
  settings_ = addCommand("menuSettings", "&Настройки...", &MainWindow::ShowSettings);
  query_ = addCommand("menuQuery", "Выполнение &запросов", &MainWindow::OpenQueryWindow);
  exit_ = addCommand("menuExit", "&Выход", &MainWindow::Exit);
  about_ = addCommand("menuAbout", "&О программе", &MainWindow::ShowAbout);
  find_ = addCommand("findInJournal", "Фильтр журнала", &MainWindow::focusFilter);
  copy_ = addCommand("copyRows", "Копировать строки", &MainWindow::copySelectedRows);
  cancel_ = addCommand("cancelRun", "Прервать проверку", &MainWindow::cancelWithQuestion);

  menuOpen_->setShortcut(QKeySequence::Open);
  menuRecheck_->setShortcut(QKeySequence::Refresh);
  menuSaveProtocol_->setShortcut(QKeySequence::Save);
  menuSave_->setShortcut(QKeySequence("Ctrl+Shift+S"));
  exit_->setShortcut(QKeySequence::Quit);
  find_->setShortcut(QKeySequence::Find);
  cancel_->setShortcut(Qt::Key_Escape);
  copy_->setShortcut(QKeySequence::Copy);
  // The window's own keys work wherever the focus is; copying belongs to the grid alone, so that
  // the filter box and the texts keep their own copy.
  addActions({find_, cancel_});
  copy_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
}

void MainWindow::buildMenus() {
  QMenu* file = menuBar()->addMenu("&Файл");
  file->addActions({menuClear_, menuOpen_, menuRecheck_});
  recent_ = file->addMenu("Пос&ледние архивы");
  recent_->setObjectName("recentArchives");
  file->addSeparator();
  file->addActions({menuSaveProtocol_, menuSave_, menuSend_});
  file->addSeparator();
  file->addActions({batch_, settings_, query_});
  file->addSeparator();
  file->addAction(exit_);
  menuBar()->addMenu("&Справка")->addAction(about_);
  // Needs recent_, which was created above.
  refillRecentMenu();
}

void MainWindow::buildToolBar() {
  toolBar_ = addToolBar("ToolBar1");
  toolBar_->setObjectName("ToolBar1");
  toolBar_->setMovable(false);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  toolBar_->addActions({clear_, open_, save_, send_, openSaveSend_, createReport_});
}

QWidget* MainWindow::buildJournalBox() {
  model_ = new JournalModel(this);
  filter_ = new JournalFilterModel(this);
  filter_->setSourceModel(model_);
  // The session's describer is looked up at every call, so one that is set or replaced later takes
  // effect without a new setDescriber. Without one the text is empty and no tip is shown.
  model_->setDescriber([this](std::string_view code) {
    const base::CheckDescriber& describe = session_.protocols.describeCheck;
    return describe ? describe(code) : std::string();
  });

  grid_ = new QTableView;
  grid_->setObjectName("checkTableView");
  grid_->setModel(filter_);
  grid_->setItemDelegate(new CutCellToolTips(grid_));
  grid_->setSortingEnabled(true);
  // Enabling sorting sorts at once by the header's current column; column -1 puts the rows back in
  // the order they arrived, until the user clicks a header.
  grid_->sortByColumn(-1, Qt::AscendingOrder);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->horizontalHeader()->setSectionsMovable(true);
  // moveSection takes screen positions, so each model column's present position is looked up
  // first. The places are filled from the left: column 8 moves from 8 to 1, then column 9 from 9
  // to 2, and the places already filled stay put. The sections exist only once the model is set.
  for (int visual = 0; visual < static_cast<int>(kColumnOrder.size()); ++visual) {
    grid_->horizontalHeader()->moveSection(
        grid_->horizontalHeader()->visualIndex(kColumnOrder[static_cast<std::size_t>(visual)]),
        visual);
  }
  // Widths are set by model column, so the moves above do not affect them.
  grid_->setColumnWidth(kMessageColumn, kMessageWidth);
  for (const auto& [column, width] : kNarrowColumns) {
    grid_->setColumnWidth(column, width);
  }
  grid_->setWordWrap(false);
  grid_->addAction(copy_);
  grid_->installEventFilter(this);
  // setModel creates a new selection model, so this connection must follow it and would have to be
  // made again after another setModel.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &MainWindow::showSelectedRow);

  filterBox_ = new QLineEdit;
  filterBox_->setObjectName("filterBox");
  filterBox_->setPlaceholderText("Фильтр (Ctrl+F)");
  filterBox_->setClearButtonEnabled(true);
  // Each keystroke filters the rows again.
  connect(filterBox_, &QLineEdit::textChanged, filter_, &JournalFilterModel::setText);

  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(filterBox_);
  layout->addWidget(grid_);
  return box;
}

void MainWindow::buildCentre() {
  QWidget* gridBox = buildJournalBox();
  codes_ = new ErrorCodePanel;
  connect(codes_, &ErrorCodePanel::codeChosen, filter_, &JournalFilterModel::setCode);
  xml_ = new XmlPanel;
  detail_ = new RowDetailPanel;

  auto* detail = new QSplitter(Qt::Vertical);
  detail->addWidget(detail_);
  detail->addWidget(xml_);
  detail->setSizes({220, 300});

  auto* journal = new QSplitter(Qt::Horizontal);
  journal->addWidget(codes_);
  journal->addWidget(gridBox);
  journal->addWidget(detail);
  // Only the grid's part takes up the extra width when the window grows; the outer splitter does
  // the same for the journal's height.
  journal->setStretchFactor(1, 1);
  journal->setSizes({140, 760, 360});

  log_ = new QPlainTextEdit;
  log_->setObjectName("cxMemo1");
  log_->setReadOnly(true);
  auto* parts = new QSplitter(Qt::Vertical);
  parts->addWidget(journal);
  parts->addWidget(log_);
  parts->setStretchFactor(0, 1);
  parts->setSizes({520, 100});
  journal->setObjectName("journalSplitter");
  detail->setObjectName("detailSplitter");
  parts->setObjectName("partsSplitter");
  // The position here is part of the settings key, with journal as 0, detail as 1 and parts as 2.
  // Another order would give a splitter the saved state of its neighbour.
  splitters_ = {journal, detail, parts};

  runPanel_ = new RunPanel;
  runPanel_->hide();
  // The button calls ButtonCancelClick directly, while the Escape command goes through
  // cancelWithQuestion.
  connect(runPanel_->cancelButton(), &QPushButton::clicked, this, &MainWindow::ButtonCancelClick);

  auto* centre = new QWidget;
  auto* layout = new QVBoxLayout(centre);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(parts, 1);
  layout->addWidget(runPanel_);
  setCentralWidget(centre);

  // A child of the centre but in no layout, so it floats over the journal and has to be placed by
  // placeLoadingPanel.
  loadingPanel_ = new QWidget(centre);
  loadingPanel_->setObjectName("Panel2");
  loadingPanel_->setAutoFillBackground(true);
  auto* spinner = new QProgressBar(loadingPanel_);
  // An empty range makes the bar show activity without a position.
  spinner->setRange(0, 0);
  auto* loadingLayout = new QVBoxLayout(loadingPanel_);
  loadingLayout->addWidget(new QLabel("Загрузка...", loadingPanel_), 0, Qt::AlignHCenter);
  loadingLayout->addWidget(spinner);
  loadingPanel_->resize(220, 80);
  loadingPanel_->hide();
}

// The first two panels, which timerTick fills with the time and the speed, stay narrow; the others
// share the remaining width.
void MainWindow::buildStatusBar() {
  for (std::size_t panel = 0; panel < status_.size(); ++panel) {
    status_[panel] = new QLabel;
    status_[panel]->setObjectName(QString("statusPanel%1").arg(panel + 1));
    status_[panel]->setMinimumWidth(panel < 2 ? 100 : 300);
    statusBar()->addWidget(status_[panel], panel < 2 ? 0 : 1);
  }
}

// The window or one of its widgets is the receiver in each connection, so a signal emitted on the
// worker thread is handled on the window's thread.
void MainWindow::connectHost() {
  connect(&host_, &WindowHost::rowsAdded, this, &MainWindow::rowsArrived);
  connect(&host_, &WindowHost::cleared, this, [this] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    model_->clear();
    codes_->clearCodes();
    xml_->clear();
    detail_->clearRow();
    // The state has to learn of the change before applyRunState asks it which commands are
    // allowed.
    state_.journalChanged();
    applyRunState();
    QApplication::restoreOverrideCursor();
  });
  connect(&host_, &WindowHost::logLineAdded, log_, &QPlainTextEdit::appendPlainText);
  connect(&host_, &WindowHost::statusChanged, this, [this](int panel, const QString& text) {
    // A panel number outside the status bar is ignored.
    if (panel >= 0 && panel < static_cast<int>(status_.size())) {
      status_[static_cast<std::size_t>(panel)]->setText(text);
    }
  });
  connect(&host_, &WindowHost::progressChanged, this, [this](int position, int maximum) {
    // A negative maximum counts as 0 and the position is kept within the range: 70 of 50 shows as
    // 50. The unclamped position goes to records_, from which timerTick works out the speed.
    runPanel_->recordProgress()->setRange(0, std::max(maximum, 0));
    runPanel_->recordProgress()->setValue(std::clamp(position, 0, std::max(maximum, 0)));
    records_ = position;
  });
  connect(&host_, &WindowHost::fileProgressChanged, this, [this](int read, int count) {
    runPanel_->totalProgress()->setRange(0, count);
    runPanel_->totalProgress()->setValue(read);
  });
  connect(&host_, &WindowHost::unpackingChanged, this, [this](bool busy) {
    // Centred before it is shown, then raised above its siblings, which would otherwise cover it.
    placeLoadingPanel();
    loadingPanel_->setVisible(busy);
    loadingPanel_->raise();
  });
  // The run waits for the clerk's answer: that time is not the check's.
  connect(&host_, &WindowHost::answerAwaited, this, [this](bool waiting) {
    if (waiting) {
      clock_.pause();
    } else {
      clock_.resume();
    }
  });
}

// Searches the window's children by the name given in addCommand; an unknown name yields null.
QAction* MainWindow::action(const QString& objectName) const {
  return findChild<QAction*>(objectName);
}

QLabel* MainWindow::checkDescription() const {
  return detail_->description();
}

void MainWindow::setHooks(MainWindowHooks hooks) {
  hooks_ = std::move(hooks);
  // Sending and the settings are enabled only when their hooks are set, so the actions are brought
  // up to date here.
  applyRunState();
}

// Swaps the panel below the journal; the old one is hidden but not deleted. Adding the new one to
// the layout makes it a child of the central widget. With null there is no panel and the batch
// command is disabled.
void MainWindow::setBatchPanel(QWidget* panel) {
  if (batchPanel_) {
    batchPanel_->hide();
  }
  batchPanel_ = panel;
  if (panel != nullptr) {
    panel->setObjectName(panel->objectName().isEmpty() ? "PanelMassWork" : panel->objectName());
    centralWidget()->layout()->addWidget(panel);
    panel->setVisible(batch_->isChecked());
  }
  applyRunState();
}

bool MainWindow::beginBatch(const QString& protocolFolder) {
  // When the state refuses the batch, nothing in the window changes and the caller gets false.
  if (!state_.beginBatch(protocolFolder.toStdString())) {
    return false;
  }
  applyRunState();
  return true;
}

void MainWindow::endBatch(const QString& lastArchive) {
  // What the batch's last check reported is shown before the window is idle again.
  host_.deliver();
  // An empty name means the batch leaves no last archive to remember.
  state_.batchFinished(lastArchive.isEmpty()
                           ? std::nullopt
                           : std::optional(std::filesystem::path(lastArchive.toStdString())));
  applyRunState();
}

// The one place where the whole command set follows the state. Call it after changing state_,
// hooks_ or batchPanel_; it emits runStateChanged every time, even if the mode is the same.
void MainWindow::applyRunState() {
  const auto allowed = [this](WindowCommand command) { return state_.enabled(command); };
  for (QAction* command : {open_, menuOpen_}) {
    command->setEnabled(allowed(WindowCommand::Open));
  }
  // An empty list of archives disables the submenu even when opening is allowed.
  recent_->setEnabled(allowed(WindowCommand::Open) && !recent_->isEmpty());
  openSaveSend_->setEnabled(allowed(WindowCommand::Open) &&
                            static_cast<bool>(hooks_.sendOpenedProtocol));
  menuRecheck_->setEnabled(allowed(WindowCommand::Recheck));
  for (QAction* command : {clear_, menuClear_}) {
    command->setEnabled(allowed(WindowCommand::Clear));
  }
  for (QAction* command : {save_, menuSave_, menuSaveProtocol_}) {
    command->setEnabled(allowed(WindowCommand::Save));
  }
  for (QAction* command : {send_, menuSend_}) {
    command->setEnabled(allowed(WindowCommand::Send) && static_cast<bool>(hooks_.sendProtocol));
  }
  createReport_->setEnabled(allowed(WindowCommand::Certificate));
  // One command serves both cases: stopping a single check and stopping a batch.
  cancel_->setEnabled(allowed(WindowCommand::Cancel) || allowed(WindowCommand::StopBatch));
  settings_->setEnabled(static_cast<bool>(hooks_.showSettings));
  batch_->setEnabled(batchPanel_ != nullptr);
  runPanel_->setVisible(state_.mode() == RunMode::SingleCheck);
  emit runStateChanged(state_.mode());
}

void MainWindow::placeLoadingPanel() {
  const QWidget* centre = centralWidget();
  loadingPanel_->move((centre->width() - loadingPanel_->width()) / 2,
                      (centre->height() - loadingPanel_->height()) / 2);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  placeLoadingPanel();
}

void MainWindow::rowsArrived(const std::vector<base::JournalRow>& rows) {
  model_->appendRows(rows);
  codes_->addRows(rows);
  state_.journalChanged();
  // New rows refresh just this action, so a stream of batches does not run the full applyRunState
  // or emit runStateChanged each time.
  createReport_->setEnabled(state_.enabled(WindowCommand::Certificate));
  if (runPanel_->autoscroll()->isChecked()) {
    grid_->scrollToBottom();
  }
}

void MainWindow::showSelectedRow() {
  // The grid's index belongs to the filter model: with sorting or filtering, its row 0 may be row
  // 57 of the journal. The model's methods need the journal's number.
  const QModelIndex current = filter_->mapToSource(grid_->currentIndex());
  // Both panels stay empty while a check runs, even when a row is selected.
  if (!current.isValid() || runner_.running()) {
    xml_->clear();
    detail_->clearRow();
    return;
  }
  detail_->showRow(model_->row(current.row()), model_->description(current.row()));
  xml_->show(excerpts_.excerpt(model_->row(current.row())));
}

void MainWindow::timerTick() {
  const qint64 now = clock_.elapsedMs();
  // QTime wraps at midnight, so a run of 25 hours would show 1:00:00.
  status_[0]->setText(QTime(0, 0).addMSecs(static_cast<int>(now)).toString("H:mm:ss"));
  const qint64 seconds = (now - sampleTime_) / 1000;
  // Measures speed over at least a full second, so 999 ms waits for a later tick and the division
  // never meets zero. With 250 more records in 2000 ms it shows 125. If the position has dropped
  // since the last sample, the negative speed is shown as 0.
  if (seconds >= 1) {
    const double perSecond = static_cast<double>(records_ - sampleRecords_) * 1000.0 /
                             static_cast<double>(now - sampleTime_);
    status_[1]->setText(QString("%1 зап/сек").arg(std::lround(std::max(perSecond, 0.0))));
    sampleTime_ = now;
    sampleRecords_ = records_;
  }
}

void MainWindow::restoreWindowState() {
  const QSize available =
      screen() != nullptr ? screen()->availableGeometry().size() : QSize(1366, 728);
  // The default size comes first, so that it remains when nothing is saved: the restore calls
  // leave things as they are when given an empty array.
  resize(defaultSize(available));
  const UserSettings settings;
  restoreGeometry(settings.value(kGeometryKey).toByteArray());
  restoreState(settings.value(kWindowStateKey).toByteArray());
  for (std::size_t index = 0; index < splitters_.size(); ++index) {
    splitters_[index]->restoreState(settings.value(kSplitterKey.arg(index)).toByteArray());
  }
  // The saved header state replaces the column order and widths set in buildJournalBox.
  grid_->horizontalHeader()->restoreState(settings.value(kColumnsKey).toByteArray());
}

// Must write the same keys that restoreWindowState reads, with the splitters numbered alike.
void MainWindow::saveWindowState() const {
  UserSettings settings;
  settings.setValue(kGeometryKey, saveGeometry());
  settings.setValue(kWindowStateKey, saveState());
  for (std::size_t index = 0; index < splitters_.size(); ++index) {
    settings.setValue(kSplitterKey.arg(index), splitters_[index]->saveState());
  }
  settings.setValue(kColumnsKey, grid_->horizontalHeader()->saveState());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Takes a copy key that reaches the grid as a plain key press; the view's own handling would
  // copy just the current cell instead of the selected rows.
  if (watched == grid_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    copySelectedRows();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (runner_.running()) {
    // The worker may be waiting for this thread; the window closes once the run has ended.
    closeAfterRun_ = true;
    ButtonCancelClick();
    // Ignoring the event keeps the window open for now, and the layout is not saved until a close
    // that goes through.
    event->ignore();
    return;
  }
  saveWindowState();
  // Query windows that are still open are closed along with the main window; null entries are
  // skipped.
  for (const auto& window : queryWindows_) {
    if (window) {
      window->close();
    }
  }
  event->accept();
}

}  // namespace flk::gui
