/*
 * Carries out the window's commands: choosing, checking and rechecking a registry, saving and
 * sending its protocol, the certificate, cancelling, copying rows, recent archives and drag and
 * drop. The ways into a check meet in startCheck, which claims the run state, resets the displays
 * and hands the session to the worker thread. runFinished is the other end: it delivers the last
 * output, releases the commands and carries out a close or send that was waiting for the run.
 * Commands that need a finished journal get their target path from protocolTarget, which tells the
 * clerk why there is none.
 */
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

#include "gui/AboutDialog.h"
#include "gui/JournalFilterModel.h"
#include "gui/JournalModel.h"
#include "gui/MainWindow.h"
#include "gui/QueryWindow.h"
#include "gui/RowDetailPanel.h"
#include "gui/RunPanel.h"
#include "gui/UserSettings.h"
#include "gui/WindowHost.h"
#include "gui/XmlPanel.h"
#include "protocol/JournalSave.h"
#include "protocol/ProtocolExport.h"
#include "protocol/ReportCreate.h"
#include "shell/CheckSession.h"

namespace flk::gui {
namespace {

// Dialog filters from the engine's "Caption|mask" pairs.
QStringList dialogFilters(const QString& pairs) {
  const QStringList parts = pairs.split('|');
  QStringList filters;
  // Steps over caption and mask together, so a last part without a partner is dropped.
  // "*.OMS|*.OMS;*.ZIP;*.oms;*.zip" splits into two parts and gives one filter, "*.OMS (*.OMS
  // *.ZIP *.oms *.zip)", since Qt separates masks by spaces.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    filters << QString("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
  }
  return filters;
}

// Keeps the order of kJournalSaveFilters, because SaveJournal passes the chosen filter's position
// in this list on to saveJournal.
QStringList journalSaveFilters() {
  QStringList filters;
  for (const auto& filter : protocol::kJournalSaveFilters) {
    filters << QString("%1 (%2)").arg(filter.caption, filter.mask);
  }
  return filters;
}

QString qPath(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

// Keys of the file dialogs' remembered folders.
const QString kOpenDialog = "openRegistry";
const QString kSaveDialog = "saveJournal";
const QString kCertificateDialog = "certificate";

const QString kNothingToSave =
    "Сохранять нечего: журнал не относится ни к одному проверенному реестру.\n"
    "Откройте реестр (Файл - Открыть) и дождитесь конца проверки, затем сохраните протокол.";
const QString kNoArchiveChecked =
    "Сохранять нечего: проверка не дошла до архива (он не найден или не открылся).\n"
    "Проверьте путь к реестру и откройте его снова.";

}  // namespace

// Returns nothing when the dialog is cancelled; in that case neither the remembered folder nor
// chosenFilter changes.
std::optional<QString> MainWindow::askFileName(const QString& dialogKey, const QString& title,
                                               const QStringList& filters, int preselected,
                                               int* chosenFilter, bool save) {
  QFileDialog dialog(this, title);
  dialog.setObjectName(save ? "saveDialog" : "openDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // An existing name is returned without a question from the dialog.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.value(preselected));
  UserSettings settings;
  // The folder remembered under this key wins over the current archive's folder; with neither, the
  // dialog keeps Qt's own starting directory.
  if (const QString folder = settings.lastFolder(dialogKey); !folder.isEmpty()) {
    dialog.setDirectory(folder);
  } else if (const auto archive = state_.archive()) {
    dialog.setDirectory(qPath(archive->parent_path()));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  // The position is that of the selected filter in the given list, or -1 when the text is not
  // found there, so callers test for a negative value before using it as an index.
  if (chosenFilter != nullptr) {
    *chosenFilter = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
  }
  settings.rememberChoice(dialogKey, dialog.selectedFiles().front());
  return dialog.selectedFiles().front();
}

bool MainWindow::BeginCheck(const QString& fileName) {
  return startCheck(fileName.toStdString(), std::nullopt);
}

bool MainWindow::openBatchJournal(const QString& archive, const QString& protocolFolder) {
  return startCheck(archive.toStdString(), std::filesystem::path(protocolFolder.toStdString()));
}

bool MainWindow::startCheck(const std::filesystem::path& archive,
                            const std::optional<std::filesystem::path>& batchFolder) {
  // The runner is asked first: while its thread is busy, beginSingleCheck is not called and the
  // run state stays as it was. Past this point the run is claimed, so the session fields below are
  // set before the worker starts using them.
  if (runner_.running() || !state_.beginSingleCheck(archive, batchFolder)) {
    return false;
  }
  // A batch archive checked again writes its protocols into the batch's folder, asking nothing;
  // any other archive is a check of its own, whatever the batch left in the session.
  session_.isMassCheck = batchFolder.has_value();
  if (batchFolder) {
    session_.dirToProts = *batchFolder;
  }
  // When the session's flag is false, the previous log, excerpts and row detail stay on screen.
  if (session_.isUpdated) {
    log_->clear();
    excerpts_.forget();
    xml_->clear();
    detail_->clearRow();
    status_[2]->clear();
  }
  // Archives reopened from a batch stay out of the recent list.
  if (!batchFolder) {
    UserSettings().addRecentArchive(qPath(archive));
    refillRecentMenu();
  }
  *cancelPending_ = false;
  // The clock and the sample counters start from zero together, so that the new run's figures do
  // not mix with those of the run before.
  clock_.start();
  sampleTime_ = 0;
  sampleRecords_ = 0;
  records_ = 0;
  status_[1]->clear();
  runPanel_->totalProgress()->setValue(0);
  runPanel_->recordProgress()->setValue(0);
  applyRunState();
  runTimer_.start();
  // The worker gets its own copy of the path; the archive parameter is a reference and may be gone
  // while the check still runs.
  const std::string path = archive.string();
  runner_.start([this, path] {
    try {
      session_.BeginCheck(path);
    } catch (const std::exception& failure) {
      // The failure is stored as well as logged: a non-empty lastError keeps runFinished from
      // counting the run as clean, even if it ended with an empty journal.
      session_.lastError = std::string("Проверка прервана ошибкой: ") + failure.what();
      session_.SetCurrentNode({});
      session_.writeLog(session_.lastError, base::JournalCode::None);
    }
  });
  return true;
}

// Blocks the calling thread until the worker ends, then runs the closing steps itself, so that a
// caller finds the last rows delivered when this returns.
void MainWindow::waitForCheck() {
  runner_.wait();
  runFinished();
}

void MainWindow::runFinished() {
  // Does nothing unless a single check is current and its worker has stopped, which lets
  // waitForCheck call it without knowing whether a check was running.
  if (state_.mode() != RunMode::SingleCheck || runner_.running()) {
    return;
  }
  // Output still queued in the host is shown first, so that checkFinished goes out with the
  // journal complete.
  host_.deliver();
  runTimer_.stop();
  // One last tick after the timer has stopped brings the figures up to the end of the run; it has
  // to come before the speed is cleared below.
  timerTick();
  // The speed is that of a running check; a finished one shows only its time.
  status_[1]->clear();
  loadingPanel_->hide();
  // A run counts as clean when it really started, left no journal rows and recorded no error. An
  // empty journal alone is not enough: a run that never started has one too.
  state_.singleCheckFinished(session_.runStarted() && session_.journal().empty() &&
                             session_.lastError.empty());
  applyRunState();
  if (runPanel_->autoscroll()->isChecked()) {
    grid_->scrollToBottom();
  }
  emit checkFinished();
  // A close that waited for the run takes precedence over a send that waited for it.
  if (closeAfterRun_) {
    close();
    return;
  }
  // The exchange clears the request whether or not the run started, so it serves one run at most.
  // The mailing hook is called only after the export reports success.
  if (std::exchange(sendAfterRun_, false) && session_.runStarted()) {
    const auto target = protocolTarget();
    if (target && protocol::ExportGridToOMS(session_, *target, *target) &&
        hooks_.sendOpenedProtocol) {
      hooks_.sendOpenedProtocol();
    }
  }
}

void MainWindow::ClearJournal() {
  if (!state_.enabled(WindowCommand::Clear)) {
    return;
  }
  session_.ClearJournal();
  state_.journalCleared();
  applyRunState();
}

void MainWindow::OpenRegistry() {
  if (!state_.enabled(WindowCommand::Open)) {
    return;
  }
  const auto chosen =
      askFileName(kOpenDialog, "Открыть реестр", dialogFilters("*.OMS|*.OMS;*.ZIP;*.oms;*.zip"), 0,
                  nullptr, false);
  if (!chosen) {
    // Cancelling the dialog also drops a send requested by OpenSaveAndSend; otherwise the next
    // ordinary check would send its protocol.
    sendAfterRun_ = false;
    return;
  }
  BeginCheck(*chosen);
}

// Passes on the recorded batch folder too, so an archive first checked for a batch is checked
// again as one and its protocols go to the same folder.
void MainWindow::Recheck() {
  const auto& last = state_.lastChecked();
  if (last && state_.enabled(WindowCommand::Recheck)) {
    startCheck(last->archive, last->batchFolder);
  }
}

std::optional<std::filesystem::path> MainWindow::protocolTarget() {
  const auto archive = state_.archive();
  const auto folder = state_.protocolFolder();
  if (!archive || !folder) {
    host_.showMessage("Сохранение протокола", kNothingToSave.toStdString());
    return std::nullopt;
  }
  if (session_.state().archiveName.empty()) {
    host_.showMessage("Сохранение протокола", kNoArchiveChecked.toStdString());
    return std::nullopt;
  }
  // For an archive "in/A.zip" and a protocol folder "out" this gives "out/A.zip".
  return *folder / archive->filename();
}

void MainWindow::SaveProtocol() {
  if (!state_.enabled(WindowCommand::Save)) {
    return;
  }
  if (const auto target = protocolTarget()) {
    protocol::ExportGridToOMS(session_, *target, *target);
  }
}

void MainWindow::SaveJournal() {
  if (!state_.enabled(WindowCommand::SaveAs)) {
    return;
  }
  // The target is settled before the dialog opens, so the clerk is not asked for a file name when
  // there is nothing to save.
  const auto target = protocolTarget();
  if (!target) {
    return;
  }
  int filter = static_cast<int>(protocol::kJournalSaveDefaultFilter);
  const QStringList filters = journalSaveFilters();
  const auto chosen =
      askFileName(kSaveDialog, protocol::kJournalSaveDialogTitle, filters, filter, &filter, true);
  if (chosen && filter >= 0) {
    protocol::saveJournal(session_, chosen->toStdString(), static_cast<std::size_t>(filter),
                          *target);
  }
}

void MainWindow::SendProtocol() {
  if (hooks_.sendProtocol && state_.enabled(WindowCommand::Send)) {
    hooks_.sendProtocol();
  }
}

// Returns once the check has been started; the export and the mailing follow in runFinished.
void MainWindow::OpenSaveAndSend() {
  sendAfterRun_ = true;
  OpenRegistry();
}

void MainWindow::ToggleBatchPanel() {
  if (batchPanel_) {
    batchPanel_->setVisible(!batchPanel_->isVisible());
    // The tick is read back from the panel, so it shows the real visibility, which stays false
    // while the panel's parent is hidden.
    batch_->setChecked(batchPanel_->isVisible());
  }
}

void MainWindow::ShowSettings() {
  if (hooks_.showSettings) {
    hooks_.showSettings();
  }
}

void MainWindow::OpenQueryWindow() {
  auto* window = new QueryWindow(database_);
  // A QPointer turns null when its window is destroyed. Such entries are removed here, when
  // another window opens, so users of the list must expect nulls in between.
  std::erase_if(queryWindows_, [](const QPointer<QueryWindow>& open) { return open.isNull(); });
  queryWindows_.emplace_back(window);
  window->show();
}

void MainWindow::ShowAbout() {
  AboutDialog about(version_, this);
  about.exec();
}

void MainWindow::CreateRepBtnClick() {
  if (state_.enabled(WindowCommand::Certificate)) {
    writeCertificate();
  }
}

// Does not look at the run state itself; CreateRepBtnClick does that for the menu and tool bar
// command.
void MainWindow::writeCertificate() {
  int filter = static_cast<int>(protocol::kReportPdfFilter);
  const auto chosen =
      askFileName(kCertificateDialog, protocol::kReportSaveDialogTitle,
                  dialogFilters(protocol::kReportSaveFilter), filter, &filter, true);
  if (!chosen || filter < 0) {
    return;
  }
  const auto target =
      protocol::reportTarget(chosen->toStdString(), static_cast<std::size_t>(filter));
  if (!target || !session_.protocols.writePrintedProtocol) {
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool written = session_.protocols.writePrintedProtocol(session_, *target);
  QApplication::restoreOverrideCursor();
  // During a mass check the written certificate is not opened, so no viewer pops up for it.
  if (written && !session_.isMassCheck) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(qPath(*target)));
  }
}

void MainWindow::ButtonCancelClick() {
  *cancelPending_ = runner_.running();
  session_.ButtonCancelClick();
}

void MainWindow::cancelWithQuestion() {
  const RunMode mode = state_.mode();
  if (mode == RunMode::Idle) {
    return;
  }
  QMessageBox box(QMessageBox::Question, "Прервать проверку", "Прервать проверку?",
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setDefaultButton(QMessageBox::No);
  // The question runs its own event loop, so the run may end while it is open. Comparing the mode
  // again keeps a late "Yes" from cancelling something that is already over.
  if (box.exec() != QMessageBox::Yes || state_.mode() != mode) {
    return;
  }
  if (mode == RunMode::SingleCheck) {
    ButtonCancelClick();
  } else {
    emit batchStopRequested();
  }
}

void MainWindow::copySelectedRows() {
  std::vector<int> rows;
  for (const QModelIndex& index : grid_->selectionModel()->selectedRows()) {
    rows.push_back(index.row());
  }
  if (rows.empty()) {
    return;
  }
  // In the order the grid shows them, as the model holds them.
  std::sort(rows.begin(), rows.end());
  // Sorting has to come before this mapping. Selected grid rows 2 and 0 become 0 and 2; if those
  // are source rows 7 and 3, the text keeps 7 before 3, as on screen.
  for (int& row : rows) {
    row = filter_->mapToSource(filter_->index(row, 0)).row();
  }
  QApplication::clipboard()->setText(model_->rowsText(rows, session_.protocols.describeCheck));
}

void MainWindow::focusFilter() {
  filterBox_->setFocus(Qt::ShortcutFocusReason);
  filterBox_->selectAll();
}

void MainWindow::refillRecentMenu() {
  recent_->clear();
  const QStringList archives = UserSettings().recentArchives();
  for (qsizetype index = 0; index < archives.size(); ++index) {
    const QString archive = archives[index];
    QAction* entry = recent_->addAction(QString("&%1 %2").arg(index + 1).arg(archive));
    connect(entry, &QAction::triggered, this, [this, archive] {
      // Asked again at the click, because the run state may have changed since the menu was
      // filled.
      if (state_.enabled(WindowCommand::Open)) {
        BeginCheck(archive);
      }
    });
  }
  recent_->setEnabled(!archives.isEmpty() && state_.enabled(WindowCommand::Open));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls() && state_.enabled(WindowCommand::Open)) {
    event->acceptProposedAction();
  }
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // Of several dropped files the first one counts, and it must be a local file; dragEnterEvent
  // accepts URLs of other kinds as well.
  if (!urls.isEmpty() && urls.front().isLocalFile() && state_.enabled(WindowCommand::Open)) {
    event->acceptProposedAction();
    BeginCheck(urls.front().toLocalFile());
  }
}

}  // namespace flk::gui
