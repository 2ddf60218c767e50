#pragma once

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gui/CheckRunner.h"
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

// The main window: tool bar, menus, journal grid with its code list and XML view, run log, run
// panel, status bar. A check runs on a worker thread through the session; the window shows what
// the session's face (WindowHost) delivers.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  MainWindow(shell::CheckSession& session, WindowHost& host, nsi::LocalDatabase& database,
             QString version, QWidget* parent = nullptr);
  ~MainWindow() override;

  void setHooks(MainWindowHooks hooks);
  void setBatchPanel(QWidget* panel);
  // While the batch panel checks its list, the commands that start a run are disabled.
  void setBatchRunning(bool running);

  // Starts a check run of the file on the worker thread; nothing while a run is going on.
  void BeginCheck(const QString& fileName);
  bool checkRunning() const { return runner_.running(); }
  // Waits for the running check (tests and shutdown).
  void waitForCheck();

  // Commands of the menus and the tool bar.
  void ClearJournal();
  void OpenRegistry();
  void SaveJournal();
  void SendProtocol();
  void OpenSaveAndSend();
  void ToggleBatchPanel();
  void ShowSettings();
  void OpenQueryWindow();
  void ShowAbout();
  void Exit() { close(); }
  void CreateRepBtnClick();
  void ButtonCancelClick();

  // Parts tests look at.
  QTableView* journalView() const { return grid_; }
  JournalModel* journalModel() const { return model_; }
  JournalFilterModel* journalFilter() const { return filter_; }
  ErrorCodePanel* codePanel() const { return codes_; }
  XmlPanel* xmlPanel() const { return xml_; }
  QLabel* checkDescription() const { return description_; }
  QLineEdit* filterBox() const { return filterBox_; }
  QPlainTextEdit* runLog() const { return log_; }
  RunPanel* runPanel() const { return runPanel_; }
  QWidget* loadingPanel() const { return loadingPanel_; }
  QAction* createReportAction() const { return createReport_; }
  QLabel* statusPanel(int index) const { return status_[static_cast<std::size_t>(index)]; }
  QAction* action(const QString& objectName) const;
  const std::vector<QPointer<QueryWindow>>& queryWindows() const { return queryWindows_; }

 signals:
  // A check run ended and its last rows are shown.
  void checkFinished();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildActions();
  void buildMenus();
  void buildToolBar();
  void buildCentre();
  void buildStatusBar();
  void connectHost();
  QAction* addCommand(const QString& name, const QString& text, void (MainWindow::*command)(),
                      QStyle::StandardPixmap icon = QStyle::SP_CustomBase);
  void setRunning(bool running);
  void runFinished();
  void timerTick();
  void rowsArrived(const std::vector<base::JournalRow>& rows);
  void showRowXml();
  void placeLoadingPanel();
  void updateHookCommands();
  std::optional<QString> askFileName(const QString& title, const QStringList& filters,
                                     int preselected, int* chosenFilter, bool save);

  shell::CheckSession& session_;
  WindowHost& host_;
  nsi::LocalDatabase& database_;
  QString version_;
  MainWindowHooks hooks_;
  CheckRunner runner_;
  XmlExcerptSource excerpts_;
  std::filesystem::path registryPath_;
  bool sendAfterRun_ = false;
  bool batchRunning_ = false;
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
  QAction* menuSend_ = nullptr;
  QAction* batch_ = nullptr;
  QAction* settings_ = nullptr;
  QAction* query_ = nullptr;
  QAction* exit_ = nullptr;
  QAction* about_ = nullptr;

  JournalModel* model_ = nullptr;
  JournalFilterModel* filter_ = nullptr;
  QTableView* grid_ = nullptr;
  QLineEdit* filterBox_ = nullptr;
  ErrorCodePanel* codes_ = nullptr;
  XmlPanel* xml_ = nullptr;
  QLabel* description_ = nullptr;
  QPlainTextEdit* log_ = nullptr;
  RunPanel* runPanel_ = nullptr;
  QWidget* loadingPanel_ = nullptr;
  QPointer<QWidget> batchPanel_;
  std::array<QLabel*, 3> status_{};

  QTimer runTimer_;
  QElapsedTimer startTime_;
  qint64 sampleTime_ = 0;
  int sampleRecords_ = 0;
  int records_ = 0;
  std::vector<QPointer<QueryWindow>> queryWindows_;
};

}  // namespace flk::gui
