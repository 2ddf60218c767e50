#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gui/CheckRunner.h"
#include "gui/RunClock.h"
#include "gui/RunStateModel.h"
#include "gui/XmlExcerpt.h"

namespace flk::shell {
class CheckSession;
}
namespace flk::nsi {
class LocalDatabase;
}

namespace flk::gui {

class ErrorCodePanel;
class JournalFilterModel;
class JournalModel;
class QueryWindow;
class RowDetailPanel;
class RunPanel;
class WindowHost;
class XmlPanel;

// Commands that other parts of the program provide; a command without its hook is disabled.
struct MainWindowHooks {
  std::function<void()> showSettings;  // "Настройки"
  std::function<void()> sendProtocol;  // "Отправить протокол ФЛК "
  // The mailing step of "Открыть, Сохранить и Отправить", after the window opened and checked a
  // registry and wrote its protocol archive.
  std::function<void()> sendOpenedProtocol;
};

// The main window: tool bar, menus, journal grid with its code list, the selected row's detail and
// XML, run log, run panel, status bar. A check runs on a worker thread through the session; the
// window shows what the session's face (WindowHost) delivers. Which commands are available follows
// from one run state (RunStateModel): idle, a single check, or the batch panel's run.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  MainWindow(shell::CheckSession& session, WindowHost& host, nsi::LocalDatabase& database,
             QString version, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The window's first size on a screen with this much room: it fits a 1366x768 screen, status
  // line included.
  static QSize defaultSize(const QSize& available);

  void setHooks(MainWindowHooks hooks);
  void setBatchPanel(QWidget* panel);
  // The batch panel's run begins writing protocols into the folder; false (and nothing changes)
  // unless the window is idle.
  bool beginBatch(const QString& protocolFolder);
  // The batch panel's run ended; the journal shown is that of the archive it checked last.
  void endBatch(const QString& lastArchive);

  // Starts a check run of the file on the worker thread; false while a check or a batch runs.
  bool BeginCheck(const QString& fileName);
  // Checks a batch archive again to show its journal; its protocols go to the batch's folder.
  bool openBatchJournal(const QString& archive, const QString& protocolFolder);
  bool checkRunning() const { return runner_.running(); }
  const RunStateModel& runState() const { return state_; }
  // Waits for the running check (tests and shutdown).
  void waitForCheck();

  // Commands of the menus and the tool bar.
  void ClearJournal();
  void OpenRegistry();
  void SaveJournal();
  void SaveProtocol();
  void Recheck();
  void SendProtocol();
  void OpenSaveAndSend();
  void ToggleBatchPanel();
  void ShowSettings();
  void OpenQueryWindow();
  void ShowAbout();
  void Exit() { close(); }
  // The success certificate command: only for the journal of a finished clean single check.
  void CreateRepBtnClick();
  // The certificate's save dialog and writing, when the check run itself offers it.
  void writeCertificate();
  void ButtonCancelClick();
  // Escape: asks, then stops the running check or batch.
  void cancelWithQuestion();
  void copySelectedRows();
  void focusFilter();

  // Parts tests look at.
  QTableView* journalView() const { return grid_; }
  JournalModel* journalModel() const { return model_; }
  JournalFilterModel* journalFilter() const { return filter_; }
  ErrorCodePanel* codePanel() const { return codes_; }
  XmlPanel* xmlPanel() const { return xml_; }
  RowDetailPanel* rowDetail() const { return detail_; }
  QLabel* checkDescription() const;
  QLineEdit* filterBox() const { return filterBox_; }
  QPlainTextEdit* runLog() const { return log_; }
  RunPanel* runPanel() const { return runPanel_; }
  QWidget* loadingPanel() const { return loadingPanel_; }
  QAction* createReportAction() const { return createReport_; }
  QLabel* statusPanel(int index) const { return status_[static_cast<std::size_t>(index)]; }
  QAction* action(const QString& objectName) const;
  QMenu* recentMenu() const { return recent_; }
  const std::vector<QPointer<QueryWindow>>& queryWindows() const { return queryWindows_; }

 signals:
  // A check run ended and its last rows are shown.
  void checkFinished();
  // The run state changed; the batch panel follows it.
  void runStateChanged(flk::gui::RunMode mode);
  // Escape was confirmed while the batch runs.
  void batchStopRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The grid's Ctrl+C copies whole rows: the view itself would copy the current cell alone.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildActions();
  void buildMenus();
  void buildToolBar();
  void buildCentre();
  QWidget* buildJournalBox();
  void buildStatusBar();
  void connectHost();
  QAction* addCommand(const QString& name, const QString& text, void (MainWindow::*command)(),
                      QStyle::StandardPixmap icon = QStyle::SP_CustomBase);
  bool startCheck(const std::filesystem::path& archive,
                  const std::optional<std::filesystem::path>& batchFolder);
  // Enables every command by the run state and the hooks present.
  void applyRunState();
  void runFinished();
  void timerTick();
  void rowsArrived(const std::vector<base::JournalRow>& rows);
  void showSelectedRow();
  void placeLoadingPanel();
  void refillRecentMenu();
  // The registry archive path the protocol export takes for the journal shown: its protocol
  // folder with the archive's name. None, after telling the clerk what is missing, when the
  // journal shown is no checked archive's.
  std::optional<std::filesystem::path> protocolTarget();
  void restoreWindowState();
  void saveWindowState() const;
  // A file dialog that starts in the folder it showed last and remembers the chosen one.
  std::optional<QString> askFileName(const QString& dialogKey, const QString& title,
                                     const QStringList& filters, int preselected, int* chosenFilter,
                                     bool save);

  shell::CheckSession& session_;
  WindowHost& host_;
  nsi::LocalDatabase& database_;
  QString version_;
  MainWindowHooks hooks_;
  CheckRunner runner_;
  RunStateModel state_;
  RunClock clock_;
  XmlExcerptSource excerpts_;
  // A cancel asked for before the run has reset its state, shared with the run's start step.
  std::shared_ptr<std::atomic<bool>> cancelPending_ = std::make_shared<std::atomic<bool>>(false);
  bool sendAfterRun_ = false;
  bool closeAfterRun_ = false;

  QToolBar* toolBar_ = nullptr;
  QAction* clear_ = nullptr;
  QAction* open_ = nullptr;
  QAction* save_ = nullptr;
  QAction* send_ = nullptr;
  QAction* openSaveSend_ = nullptr;
  QAction* createReport_ = nullptr;
  QAction* menuClear_ = nullptr;
  QAction* menuOpen_ = nullptr;
  QAction* menuSave_ = nullptr;
  QAction* menuSaveProtocol_ = nullptr;
  QAction* menuRecheck_ = nullptr;
  QAction* menuSend_ = nullptr;
  QAction* batch_ = nullptr;
  QAction* settings_ = nullptr;
  QAction* query_ = nullptr;
  QAction* exit_ = nullptr;
  QAction* about_ = nullptr;
  QAction* find_ = nullptr;
  QAction* copy_ = nullptr;
  QAction* cancel_ = nullptr;
  QMenu* recent_ = nullptr;

  JournalModel* model_ = nullptr;
  JournalFilterModel* filter_ = nullptr;
  QTableView* grid_ = nullptr;
  QLineEdit* filterBox_ = nullptr;
  ErrorCodePanel* codes_ = nullptr;
  XmlPanel* xml_ = nullptr;
  RowDetailPanel* detail_ = nullptr;
  QPlainTextEdit* log_ = nullptr;
  RunPanel* runPanel_ = nullptr;
  QWidget* loadingPanel_ = nullptr;
  QPointer<QWidget> batchPanel_;
  std::array<QSplitter*, 3> splitters_{};
  std::array<QLabel*, 3> status_{};

  QTimer runTimer_;
  qint64 sampleTime_ = 0;
  int sampleRecords_ = 0;
  int records_ = 0;
  std::vector<QPointer<QueryWindow>> queryWindows_;
};

}  // namespace flk::gui
