#pragma once

#include <QWidget>

#include <memory>
#include <thread>

#include "batch/ArchiveChecker.h"
#include "batch/BatchRun.h"
#include "gui/batch/BatchDialogs.h"

class QAction;
class QLineEdit;
class QTableView;
class QToolButton;

namespace flk::gui {

class BatchListModel;

// The batch panel: the list of archives with their states, the tool bar of its commands and the
// protocol folder. A run checks the queued rows on a thread of its own through the checker, so the
// window stays live; the stop command reaches the check in progress.
class BatchPanel : public QWidget {
  Q_OBJECT

 public:
  explicit BatchPanel(batch::ArchiveChecker& checker, QWidget* parent = nullptr);
  ~BatchPanel() override;

  // Replaces the system dialogs (tests answer them themselves).
  void setDialogs(std::unique_ptr<BatchDialogs> dialogs);
  const BatchListModel& model() const { return *model_; }
  // The protocol folder, ending with the separator; empty until one is chosen.
  QString protocolFolder() const;
  bool isRunning() const { return worker_.joinable(); }

  void clearList();
  void removeSelected();
  void addFiles();
  void addFolder();
  void startRun();
  void stopRun();
  void exportList();
  void chooseProtocolFolder();
  void openProtocolFolder();

 signals:
  void runStarted();
  void runFinished();

 private:
  void buildToolBar();
  QWidget* buildFolderRow();
  void setListCommandsEnabled(bool enabled);
  void finishRun();

  batch::BatchRun run_;
  std::unique_ptr<BatchDialogs> dialogs_;
  BatchListModel* model_ = nullptr;
  QTableView* view_ = nullptr;
  QLineEdit* folderField_ = nullptr;
  QAction* clearAction_ = nullptr;
  QAction* removeAction_ = nullptr;
  QAction* addFileAction_ = nullptr;
  QAction* addFolderAction_ = nullptr;
  QAction* runAction_ = nullptr;
  QAction* stopAction_ = nullptr;
  QAction* exportAction_ = nullptr;
  std::thread worker_;
};

}  // namespace flk::gui
