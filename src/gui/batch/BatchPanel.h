#pragma once

#include <QWidget>

#include <functional>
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
  // The protocol folder, ending with the separator; empty until one is chosen. The folder chosen
  // last is kept in the user's settings and comes back with the next panel.
  QString protocolFolder() const;
  bool isRunning() const { return worker_.joinable(); }
  // Asked, with the protocol folder, just before a run starts; a run it refuses does not start.
  // The window uses it so that a batch and a single check never run at once.
  void setRunGate(std::function<bool(const QString& protocolFolder)> gate);
  // Whether the window lets a run start now (the run command follows it).
  void setStartAllowed(bool allowed);
  // The archive of the row the last run finished last; empty when it finished none.
  const QString& lastCheckedArchive() const { return lastChecked_; }
  // A double click on the row: its archive's journal is asked for when it was checked.
  void openRowJournal(int row);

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
  // The journal of a checked row's archive is wanted; its protocols are in the folder.
  void journalRequested(const QString& archive, const QString& protocolFolder);

 private:
  void buildToolBar();
  QWidget* buildFolderRow();
  void setListCommandsEnabled(bool enabled);
  void finishRun();
  void stateArrived(std::size_t row, batch::RowState state, const QString& archive);
  // Why a run cannot start now, for the clerk; empty when it can.
  QString whyNoRun() const;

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
  std::function<bool(const QString&)> gate_;
  bool startAllowed_ = true;
  QString lastChecked_;
  std::thread worker_;
};

}  // namespace flk::gui
