#include "gui/batch/BatchPanel.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

#include "batch/ListWorkbook.h"
#include "gui/batch/BatchListModel.h"

namespace flk::gui {
namespace {

// The panel's commands in tool-bar order, each with its hint.
struct Command {
  const char* name;
  const char* hint;
  QStyle::StandardPixmap icon;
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

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  buildToolBar();
  layout->addWidget(findChild<QToolBar*>());
  layout->addWidget(view_);
  layout->addWidget(buildFolderRow());
}

BatchPanel::~BatchPanel() {
  if (worker_.joinable()) {
    run_.stop();
    worker_.join();
  }
}

void BatchPanel::buildToolBar() {
  auto* toolBar = new QToolBar(this);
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
  auto* choose = new QToolButton(row);
  choose->setObjectName(QStringLiteral("chooseProtocolFolder"));
  choose->setText(QStringLiteral("..."));
  connect(choose, &QToolButton::clicked, this, &BatchPanel::chooseProtocolFolder);
  auto* open = new QToolButton(row);
  open->setObjectName(QStringLiteral("openProtocolFolder"));
  open->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  connect(open, &QToolButton::clicked, this, &BatchPanel::openProtocolFolder);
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

void BatchPanel::startRun() {
  const std::filesystem::path folder = toPath(protocolFolder());
  std::error_code error;
  if (worker_.joinable() || folder.empty() || !std::filesystem::is_directory(folder, error)) {
    return;
  }
  setListCommandsEnabled(false);
  emit runStarted();
  // The run works on its own copy of the list; every state it sets is sent back to the model.
  worker_ = std::thread([this, list = model_->list(), folder]() mutable {
    try {
      run_.run(list, folder, [this](std::size_t row, batch::RowState state) {
        QMetaObject::invokeMethod(
            model_, [this, row, state] { model_->setState(row, state); }, Qt::QueuedConnection);
      });
    } catch (const std::exception&) {
      // The row being checked keeps its state; the panel is usable again all the same.
    }
    QMetaObject::invokeMethod(this, &BatchPanel::finishRun, Qt::QueuedConnection);
  });
}

void BatchPanel::finishRun() {
  if (worker_.joinable()) {
    worker_.join();
  }
  setListCommandsEnabled(true);
  emit runFinished();
}

void BatchPanel::stopRun() {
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
    folderField_->setText(withTrailingSeparator(folder));
  }
}

void BatchPanel::openProtocolFolder() {
  if (!protocolFolder().isEmpty()) {
    dialogs_->openFolder(protocolFolder());
  }
}

void BatchPanel::setListCommandsEnabled(bool enabled) {
  for (QAction* action :
       {clearAction_, removeAction_, addFileAction_, addFolderAction_, exportAction_, runAction_}) {
    action->setEnabled(enabled);
  }
}

}  // namespace flk::gui
