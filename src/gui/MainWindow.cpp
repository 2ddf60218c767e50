#include "gui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QVBoxLayout>

#include "gui/ErrorCodePanel.h"
#include "gui/JournalFilterModel.h"
#include "gui/JournalModel.h"
#include "gui/QueryWindow.h"
#include "gui/RunPanel.h"
#include "gui/WindowHost.h"
#include "gui/XmlPanel.h"
#include "shell/CheckSession.h"

namespace flk::gui {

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
  updateHookCommands();
  resize(1200, 760);
}

MainWindow::~MainWindow() {
  session_.ButtonCancelClick();
  runner_.wait();
  for (const auto& window : queryWindows_) {
    delete window.data();
  }
}

QAction* MainWindow::addCommand(const QString& name, const QString& text,
                                void (MainWindow::*command)(), QStyle::StandardPixmap icon) {
  auto* action = new QAction(text, this);
  action->setObjectName(name);
  action->setToolTip(text);
  if (icon != QStyle::SP_CustomBase) {
    action->setIcon(style()->standardIcon(icon));
  }
  connect(action, &QAction::triggered, this, command);
  return action;
}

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
  createReport_->setVisible(false);
  menuClear_ = addCommand("menuClear", "Очистить журнал", &MainWindow::ClearJournal);
  menuOpen_ = addCommand("menuOpen", "Открыть", &MainWindow::OpenRegistry);
  menuSave_ = addCommand("menuSave", "Сохранить журнал", &MainWindow::SaveJournal);
  menuSend_ = addCommand("menuSend", "Отправить протокол", &MainWindow::SendProtocol);
  batch_ = addCommand("menuBatch", "Пакетная обработка файлов", &MainWindow::ToggleBatchPanel);
  batch_->setCheckable(true);
  settings_ = addCommand("menuSettings", "Настройки", &MainWindow::ShowSettings);
  query_ = addCommand("menuQuery", "Выполнение запросов", &MainWindow::OpenQueryWindow);
  exit_ = addCommand("menuExit", "Выход", &MainWindow::Exit);
  about_ = addCommand("menuAbout", "О программе", &MainWindow::ShowAbout);
  menuOpen_->setShortcut(QKeySequence::Open);
  menuSave_->setShortcut(QKeySequence::Save);
}

void MainWindow::buildMenus() {
  QMenu* file = menuBar()->addMenu("Файл");
  file->addActions({menuClear_, menuOpen_, menuSave_, menuSend_});
  file->addSeparator();
  file->addActions({batch_, settings_, query_});
  file->addSeparator();
  file->addAction(exit_);
  menuBar()->addMenu("Справка")->addAction(about_);
}

void MainWindow::buildToolBar() {
  toolBar_ = addToolBar("ToolBar1");
  toolBar_->setObjectName("ToolBar1");
  toolBar_->setMovable(false);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  toolBar_->addActions({clear_, open_, save_, send_, openSaveSend_, createReport_});
}

void MainWindow::buildCentre() {
  model_ = new JournalModel(this);
  filter_ = new JournalFilterModel(this);
  filter_->setSourceModel(model_);

  grid_ = new QTableView;
  grid_->setObjectName("checkTableView");
  grid_->setModel(filter_);
  grid_->setSortingEnabled(true);
  grid_->sortByColumn(-1, Qt::AscendingOrder);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setWordWrap(false);
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &MainWindow::showRowXml);

  filterBox_ = new QLineEdit;
  filterBox_->setObjectName("filterBox");
  filterBox_->setPlaceholderText("Фильтр");
  filterBox_->setClearButtonEnabled(true);
  connect(filterBox_, &QLineEdit::textChanged, filter_, &JournalFilterModel::setText);

  codes_ = new ErrorCodePanel;
  connect(codes_, &ErrorCodePanel::codeChosen, filter_, &JournalFilterModel::setCode);
  xml_ = new XmlPanel;
  model_->setDescriber([this](std::string_view code) {
    const base::CheckDescriber& describe = session_.protocols.describeCheck;
    return describe ? describe(code) : std::string();
  });
  description_ = new QLabel;
  description_->setObjectName("checkDescription");
  description_->setWordWrap(true);
  description_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  description_->hide();
  auto* detail = new QWidget;
  auto* detailLayout = new QVBoxLayout(detail);
  detailLayout->setContentsMargins(0, 0, 0, 0);
  detailLayout->addWidget(description_);
  detailLayout->addWidget(xml_, 1);

  auto* gridBox = new QWidget;
  auto* gridLayout = new QVBoxLayout(gridBox);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  gridLayout->addWidget(filterBox_);
  gridLayout->addWidget(grid_);

  auto* journal = new QSplitter(Qt::Horizontal);
  journal->addWidget(codes_);
  journal->addWidget(gridBox);
  journal->addWidget(detail);
  journal->setSizes({150, 750, 300});

  log_ = new QPlainTextEdit;
  log_->setObjectName("cxMemo1");
  log_->setReadOnly(true);
  auto* parts = new QSplitter(Qt::Vertical);
  parts->addWidget(journal);
  parts->addWidget(log_);
  parts->setSizes({560, 140});

  runPanel_ = new RunPanel;
  runPanel_->hide();
  connect(runPanel_->cancelButton(), &QPushButton::clicked, this, &MainWindow::ButtonCancelClick);

  auto* centre = new QWidget;
  auto* layout = new QVBoxLayout(centre);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(parts, 1);
  layout->addWidget(runPanel_);
  setCentralWidget(centre);

  loadingPanel_ = new QWidget(centre);
  loadingPanel_->setObjectName("Panel2");
  loadingPanel_->setAutoFillBackground(true);
  auto* spinner = new QProgressBar(loadingPanel_);
  spinner->setRange(0, 0);
  auto* loadingLayout = new QVBoxLayout(loadingPanel_);
  loadingLayout->addWidget(new QLabel("Загрузка...", loadingPanel_), 0, Qt::AlignHCenter);
  loadingLayout->addWidget(spinner);
  loadingPanel_->resize(220, 80);
  loadingPanel_->hide();
}

void MainWindow::buildStatusBar() {
  for (std::size_t panel = 0; panel < status_.size(); ++panel) {
    status_[panel] = new QLabel;
    status_[panel]->setObjectName(QString("statusPanel%1").arg(panel + 1));
    status_[panel]->setMinimumWidth(panel < 2 ? 120 : 300);
    statusBar()->addWidget(status_[panel], panel < 2 ? 0 : 1);
  }
}

void MainWindow::connectHost() {
  connect(&host_, &WindowHost::rowsAdded, this, &MainWindow::rowsArrived);
  connect(&host_, &WindowHost::cleared, this, [this] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    model_->clear();
    codes_->clearCodes();
    xml_->clear();
    description_->hide();
    QApplication::restoreOverrideCursor();
  });
  connect(&host_, &WindowHost::logLineAdded, log_, &QPlainTextEdit::appendPlainText);
  connect(&host_, &WindowHost::statusChanged, this, [this](int panel, const QString& text) {
    if (panel >= 0 && panel < static_cast<int>(status_.size())) {
      status_[static_cast<std::size_t>(panel)]->setText(text);
    }
  });
  connect(&host_, &WindowHost::progressChanged, this, [this](int position, int maximum) {
    runPanel_->recordProgress()->setRange(0, std::max(maximum, 0));
    runPanel_->recordProgress()->setValue(std::clamp(position, 0, std::max(maximum, 0)));
    records_ = position;
  });
  connect(&host_, &WindowHost::fileProgressChanged, this, [this](int read, int count) {
    runPanel_->totalProgress()->setRange(0, count);
    runPanel_->totalProgress()->setValue(read);
  });
  connect(&host_, &WindowHost::unpackingChanged, this, [this](bool busy) {
    placeLoadingPanel();
    loadingPanel_->setVisible(busy);
    loadingPanel_->raise();
  });
  connect(&host_, &WindowHost::reportOffered, this, [this] { createReport_->setVisible(true); });
}

QAction* MainWindow::action(const QString& objectName) const {
  return findChild<QAction*>(objectName);
}

void MainWindow::setHooks(MainWindowHooks hooks) {
  hooks_ = std::move(hooks);
  updateHookCommands();
}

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
  updateHookCommands();
}

void MainWindow::setBatchRunning(bool running) {
  if (!running) {
    // What the batch's last check reported is shown before the window is idle again.
    host_.deliver();
  }
  batchRunning_ = running;
  setRunning(runner_.running());
}

void MainWindow::updateHookCommands() {
  const bool idle = !runner_.running() && !batchRunning_;
  settings_->setEnabled(static_cast<bool>(hooks_.showSettings));
  send_->setEnabled(static_cast<bool>(hooks_.sendProtocol));
  menuSend_->setEnabled(static_cast<bool>(hooks_.sendProtocol) && idle);
  openSaveSend_->setEnabled(static_cast<bool>(hooks_.sendOpenedProtocol));
  batch_->setEnabled(batchPanel_ != nullptr);
}

void MainWindow::setRunning(bool running) {
  const bool idle = !running && !batchRunning_;
  toolBar_->setEnabled(idle);
  menuOpen_->setEnabled(idle);
  menuSave_->setEnabled(idle);
  menuClear_->setEnabled(idle);
  runPanel_->setVisible(running);
  updateHookCommands();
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
  if (runPanel_->autoscroll()->isChecked()) {
    grid_->scrollToBottom();
  }
}

void MainWindow::showRowXml() {
  const QModelIndex current = filter_->mapToSource(grid_->currentIndex());
  if (!current.isValid() || runner_.running()) {
    xml_->clear();
    description_->hide();
    return;
  }
  const QString description = QString::fromStdString(model_->description(current.row()));
  description_->setText(description);
  description_->setVisible(!description.isEmpty());
  xml_->show(excerpts_.excerpt(model_->row(current.row())));
}

void MainWindow::timerTick() {
  const qint64 now = startTime_.elapsed();
  status_[0]->setText(QTime(0, 0).addMSecs(static_cast<int>(now)).toString("H:mm:ss"));
  const qint64 seconds = (now - sampleTime_) / 1000;
  if (seconds >= 1) {
    const double perSecond = static_cast<double>(records_ - sampleRecords_) * 1000.0 /
                             static_cast<double>(now - sampleTime_);
    status_[1]->setText(QString("%1 зап/сек").arg(std::lround(std::max(perSecond, 0.0))));
    sampleTime_ = now;
    sampleRecords_ = records_;
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (runner_.running()) {
    // The worker may be waiting for this thread; the window closes once the run has ended.
    closeAfterRun_ = true;
    ButtonCancelClick();
    event->ignore();
    return;
  }
  for (const auto& window : queryWindows_) {
    if (window) {
      window->close();
    }
  }
  event->accept();
}

}  // namespace flk::gui
