/*
 * Shows the batch list with its tool bar and protocol folder, and checks the queued archives on a
 * worker thread. startRun() tests the preconditions, copies the list and starts the thread. The
 * worker posts each state to stateArrived() and at the end a call to finishRun(), so the model and
 * the widgets are touched on the window thread alone. worker_ stays joinable until finishRun() or
 * the destructor joins it, which is how startRun() and stopRun() recognise a run. States are
 * matched to rows by index, so the list must not change meanwhile.
 */
#include "gui/batch/BatchPanel.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "batch/ListWorkbook.h"
#include "gui/UserSettings.h"
#include "gui/batch/BatchListModel.h"

namespace flk::gui {
namespace {

// The panel's commands in tool-bar order, each with its hint.
struct Command {
  const char* name;
  const char* hint;
  QStyle::StandardPixmap icon;
  // A member pointer lets buildToolBar() connect every command in one loop.
  void (BatchPanel::*handler)();
};

constexpr Command kCommands[] = {
    {"clearList", "Очистить список", QStyle::SP_DialogResetButton, &BatchPanel::clearList},
    {"removeRow", "Убрать из списка", QStyle::SP_DialogDiscardButton, &BatchPanel::removeSelected},
    {"addFile", "Добавить файл", QStyle::SP_FileIcon, &BatchPanel::addFiles},
    {"addFolder", "Добавить все файлы из папки", QStyle::SP_DirIcon, &BatchPanel::addFolder},
    {"startRun", "Начать проверку", QStyle::SP_MediaPlay, &BatchPanel::startRun},
    {"stopRun", "Остановить проверку", QStyle::SP_MediaStop, &BatchPanel::stopRun},
    {"exportList", "Выгрузить в Excel", QStyle::SP_DialogSaveButton, &BatchPanel::exportList},
};

const QString kProtocolFolderKey = QStringLiteral("batch/protocolFolder");

// The separator is added once: on Linux "/srv/out" becomes "/srv/out/", and "/srv/out/" stays as
// it is. An empty text would become the root folder, so the caller rules that out first.
QString withTrailingSeparator(QString folder) {
  if (!folder.endsWith(QDir::separator())) {
    folder += QDir::separator();
  }
  return folder;
}

std::filesystem::path toPath(const QString& text) {
  return std::filesystem::path(text.toStdString());
}

}  // namespace

BatchPanel::BatchPanel(batch::ArchiveChecker& checker, QWidget* parent)
    : QWidget(parent),
      run_(checker),
      dialogs_(std::make_unique<SystemBatchDialogs>()),
      model_(new BatchListModel(this)),
      view_(new QTableView(this)) {
  view_->setObjectName(QStringLiteral("batchList"));
  view_->setModel(model_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  // The state column is as wide as its longest text, so every state reads on one line.
  view_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  view_->setWordWrap(false);
  view_->verticalHeader()->hide();
  // Double-clicking any cell of a row opens that row's journal, whichever column was hit.
  connect(view_, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { openRowJournal(index.row()); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  buildToolBar();
  // buildToolBar() returns nothing, so the bar is fetched as the panel's child. This relies on it
  // being the only QToolBar below the panel.
  layout->addWidget(findChild<QToolBar*>());
  layout->addWidget(view_);
  layout->addWidget(buildFolderRow());
}

// Destroying a joinable std::thread ends the program, so a run under way is told to stop and then
// waited for. The join also keeps run_ and the panel alive for as long as the worker uses them.
BatchPanel::~BatchPanel() {
  if (worker_.joinable()) {
    run_.stop();
    worker_.join();
  }
}

void BatchPanel::buildToolBar() {
  auto* toolBar = new QToolBar(this);
  // The order must match kCommands entry by entry, as the loop pairs them by position. A command
  // added there without a pointer here would write past the end of this array.
  QAction** actions[] = {&clearAction_, &removeAction_, &addFileAction_, &addFolderAction_,
                         &runAction_,   &stopAction_,   &exportAction_};
  std::size_t next = 0;
  for (const Command& command : kCommands) {
    QAction* action =
        toolBar->addAction(style()->standardIcon(command.icon), QString::fromUtf8(command.hint));
    action->setObjectName(QString::fromUtf8(command.name));
    action->setToolTip(QString::fromUtf8(command.hint));
    connect(action, &QAction::triggered, this, command.handler);
    *actions[next++] = action;
  }
}

QWidget* BatchPanel::buildFolderRow() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  folderField_ = new QLineEdit(row);
  folderField_->setObjectName(QStringLiteral("protocolFolder"));
  folderField_->setReadOnly(true);
  // The folder of the last session is shown without a test for its existence; whyNoRun() tests it
  // when a run is started.
  folderField_->setText(UserSettings().value(kProtocolFolderKey).toString());
  auto* caption = new QLabel(QStringLiteral("Папка для протоколов:"), row);
  caption->setObjectName(QStringLiteral("protocolFolderCaption"));
  caption->setBuddy(folderField_);
  auto* choose = new QToolButton(row);
  choose->setObjectName(QStringLiteral("chooseProtocolFolder"));
  choose->setText(QStringLiteral("..."));
  connect(choose, &QToolButton::clicked, this, &BatchPanel::chooseProtocolFolder);
  auto* open = new QToolButton(row);
  open->setObjectName(QStringLiteral("openProtocolFolder"));
  open->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  connect(open, &QToolButton::clicked, this, &BatchPanel::openProtocolFolder);
  layout->addWidget(caption);
  layout->addWidget(folderField_);
  layout->addWidget(choose);
  layout->addWidget(open);
  return row;
}

void BatchPanel::setDialogs(std::unique_ptr<BatchDialogs> dialogs) {
  dialogs_ = std::move(dialogs);
}

QString BatchPanel::protocolFolder() const {
  return folderField_->text();
}

void BatchPanel::clearList() {
  model_->clear();
}

void BatchPanel::removeSelected() {
  const QModelIndexList rows = view_->selectionModel()->selectedRows();
  // Nothing is removed when no row or several rows are selected.
  if (rows.size() == 1) {
    model_->remove(rows.front().row());
  }
}

void BatchPanel::addFiles() {
  for (const QString& file : dialogs_->chooseArchives(this)) {
    model_->addFile(file);
  }
}

void BatchPanel::addFolder() {
  const QString folder = dialogs_->chooseFolder(this);
  if (!folder.isEmpty()) {
    model_->addFolder(folder);
  }
}

void BatchPanel::setRunGate(std::function<bool(const QString&)> gate) {
  gate_ = std::move(gate);
}

// Permission may change during a run. The button then stays disabled, and finishRun() applies the
// stored value once the run is over.
void BatchPanel::setStartAllowed(bool allowed) {
  startAllowed_ = allowed;
  runAction_->setEnabled(allowed && !isRunning());
}

// Returns the message for the first condition that fails, in the order folder chosen, folder
// exists, archive queued; an empty string means the run may start.
QString BatchPanel::whyNoRun() const {
  const QString folder = protocolFolder();
  std::error_code error;
  if (folder.isEmpty()) {
    return QStringLiteral(
        "Не выбрана папка для протоколов.\nВыберите её кнопкой \"...\" справа от поля "
        "\"Папка для протоколов:\", затем начните проверку.");
  }
  // The overload with an error code reports an unreadable path as false, where the other one would
  // throw.
  if (!std::filesystem::is_directory(toPath(folder), error)) {
    return QStringLiteral(
               "Папка для протоколов не найдена: %1\nВыберите существующую папку кнопкой "
               "\"...\", затем начните проверку.")
        .arg(folder);
  }
  const auto& rows = model_->list().rows();
  // Rows already checked do not count: a list with only Passed and Failed rows gives the message
  // below.
  if (std::none_of(rows.begin(), rows.end(), [](const batch::BatchRow& row) {
        return row.state == batch::RowState::Queued;
      })) {
    return QStringLiteral(
        "В списке нет архивов в очереди на проверку.\nДобавьте архивы кнопками \"Добавить "
        "файл\" или \"Добавить все файлы из папки\".");
  }
  return {};
}

void BatchPanel::startRun() {
  // worker_ stays joinable after its function has ended, until finishRun() joins it. Starting in
  // that gap would assign over a joinable std::thread, which ends the program.
  if (worker_.joinable() || !startAllowed_) {
    return;
  }
  if (const QString why = whyNoRun(); !why.isEmpty()) {
    dialogs_->showError(this, why);
    return;
  }
  // The gate is asked last, when nothing else stands in the way. Its refusal ends the start
  // without a message from here; with no gate set, the run goes ahead.
  if (gate_ && !gate_(protocolFolder())) {
    return;
  }
  // Read on the window thread and handed to the worker by value, so choosing another folder during
  // the run does not affect it.
  const std::filesystem::path folder = toPath(protocolFolder());
  lastChecked_.clear();
  // Must come before the copy of the list is taken: from here on the rows keep their positions,
  // and row 2 of the copy is still row 2 of the model when its state arrives.
  setListCommandsEnabled(false);
  // Emitted before the worker exists, so listeners hear of the run ahead of its first state.
  emit runStarted();
  // The run works on its own copy of the list; every state it sets is sent back to the model.
  worker_ = std::thread([this, list = model_->list(), folder]() mutable {
    try {
      run_.run(list, folder, [this, &list](std::size_t row, batch::RowState state) {
        // The path is copied out on the worker, so the window thread never reads the worker's
        // list.
        const QString archive = QString::fromStdString(list[row].file.string());
        QMetaObject::invokeMethod(
            this, [this, row, state, archive] { stateArrived(row, state, archive); },
            Qt::QueuedConnection);
      });
    } catch (const std::exception&) {
      // The row being checked keeps its state; the panel is usable again all the same.
    }
    // Posted after the last state from the same thread to the same object, so Qt handles it once
    // all the states have arrived. It stands outside the try block and is reached after an
    // exception as well.
    QMetaObject::invokeMethod(this, &BatchPanel::finishRun, Qt::QueuedConnection);
  });
}

void BatchPanel::stateArrived(std::size_t row, batch::RowState state, const QString& archive) {
  model_->setState(row, state);
  // Only the two final states count, so after a stopped run lastChecked_ holds the last archive
  // that was checked to its end, or stays empty if there was none.
  if (state == batch::RowState::Passed || state == batch::RowState::Failed) {
    lastChecked_ = archive;
  }
}

void BatchPanel::openRowJournal(int row) {
  const auto& rows = model_->list().rows();
  // Double clicks are ignored without a message during a run, while starting is not allowed, and
  // for a row outside the list.
  if (isRunning() || !startAllowed_ || row < 0 || static_cast<std::size_t>(row) >= rows.size()) {
    return;
  }
  const batch::BatchRow& chosen = rows[static_cast<std::size_t>(row)];
  if (chosen.state != batch::RowState::Passed && chosen.state != batch::RowState::Failed) {
    dialogs_->showError(this, QStringLiteral("Архив ещё не проверен, его журнала нет.\nНачните "
                                             "проверку кнопкой \"Начать проверку\"."));
    return;
  }
  emit journalRequested(QString::fromStdString(chosen.file.string()), protocolFolder());
}

void BatchPanel::finishRun() {
  if (worker_.joinable()) {
    // The worker posts this call as its last step, so the wait is short. The join makes worker_
    // free for the next start.
    worker_.join();
  }
  setListCommandsEnabled(true);
  // The line above enables the run command along with the others, so it has to be set again
  // afterwards to respect startAllowed_.
  runAction_->setEnabled(startAllowed_);
  emit runFinished();
}

void BatchPanel::stopRun() {
  // Only asks the run to stop and returns; the commands come back when finishRun() arrives.
  if (worker_.joinable()) {
    run_.stop();
  }
}

void BatchPanel::exportList() {
  const QString chosen = dialogs_->chooseExportFile(this);
  if (chosen.isEmpty()) {
    return;
  }
  const QString file = chosen + QStringLiteral(".xls");
  if (!batch::exportListWorkbook(model_->list(), toPath(file))) {
    dialogs_->showError(this, QStringLiteral("Не удалось записать файл ") + file);
  }
}

void BatchPanel::chooseProtocolFolder() {
  const QString folder = dialogs_->chooseFolder(this);
  if (!folder.isEmpty()) {
    // The field is the only place the folder is held: protocolFolder() reads it from there, and
    // the same text is stored for the next session.
    folderField_->setText(withTrailingSeparator(folder));
    UserSettings().setValue(kProtocolFolderKey, folderField_->text());
  }
}

void BatchPanel::openProtocolFolder() {
  if (!protocolFolder().isEmpty()) {
    dialogs_->openFolder(protocolFolder());
  }
}

// The stop command is left out on purpose of use: it has to stay available while the others are
// disabled.
void BatchPanel::setListCommandsEnabled(bool enabled) {
  for (QAction* action :
       {clearAction_, removeAction_, addFileAction_, addFolderAction_, exportAction_, runAction_}) {
    action->setEnabled(enabled);
  }
}

}  // namespace flk::gui
