#include <QApplication>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QUrl>

#include "gui/AboutDialog.h"
#include "gui/MainWindow.h"
#include "gui/QueryWindow.h"
#include "gui/RunPanel.h"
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
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    filters << QString("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
  }
  return filters;
}

QStringList journalSaveFilters() {
  QStringList filters;
  for (const auto& filter : protocol::kJournalSaveFilters) {
    filters << QString("%1 (%2)").arg(filter.caption, filter.mask);
  }
  return filters;
}

}  // namespace

std::optional<QString> MainWindow::askFileName(const QString& title, const QStringList& filters,
                                               int preselected, int* chosenFilter, bool save) {
  QFileDialog dialog(this, title);
  dialog.setObjectName(save ? "saveDialog" : "openDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.value(preselected));
  if (!registryPath_.empty()) {
    dialog.setDirectory(QString::fromStdString(registryPath_.parent_path().string()));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  if (chosenFilter != nullptr) {
    *chosenFilter = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
  }
  return dialog.selectedFiles().front();
}

void MainWindow::BeginCheck(const QString& fileName) {
  if (runner_.running() || batchRunning_) {
    return;
  }
  const std::string path = fileName.toStdString();
  if (session_.isUpdated) {
    log_->clear();
    createReport_->setVisible(false);
    excerpts_.forget();
    xml_->clear();
    status_[2]->clear();
  }
  registryPath_ = path;
  startTime_.start();
  sampleTime_ = 0;
  sampleRecords_ = 0;
  records_ = 0;
  runPanel_->totalProgress()->setValue(0);
  runPanel_->recordProgress()->setValue(0);
  setRunning(true);
  runTimer_.start();
  runner_.start([this, path] {
    try {
      session_.BeginCheck(path);
    } catch (const std::exception& failure) {
      session_.SetCurrentNode({});
      session_.writeLog(std::string("Проверка прервана ошибкой: ") + failure.what(),
                        base::JournalCode::None);
    }
  });
}

void MainWindow::waitForCheck() {
  runner_.wait();
  runFinished();
}

void MainWindow::runFinished() {
  if (!runPanel_->isVisible() && !runTimer_.isActive()) {
    return;
  }
  host_.deliver();
  runTimer_.stop();
  timerTick();
  loadingPanel_->hide();
  setRunning(false);
  if (runPanel_->autoscroll()->isChecked()) {
    grid_->scrollToBottom();
  }
  emit checkFinished();
  if (closeAfterRun_) {
    close();
    return;
  }
  if (std::exchange(sendAfterRun_, false) && session_.runStarted()) {
    protocol::ExportGridToOMS(session_, registryPath_, registryPath_);
    if (hooks_.sendOpenedProtocol) {
      hooks_.sendOpenedProtocol();
    }
  }
}

void MainWindow::ClearJournal() {
  session_.ClearJournal();
}

void MainWindow::OpenRegistry() {
  const auto chosen = askFileName("Открыть реестр", dialogFilters("*.OMS|*.OMS;*.ZIP;*.oms;*.zip"),
                                  0, nullptr, false);
  if (!chosen) {
    sendAfterRun_ = false;
    return;
  }
  session_.isMassCheck = false;
  BeginCheck(*chosen);
}

void MainWindow::SaveJournal() {
  int filter = static_cast<int>(protocol::kJournalSaveDefaultFilter);
  const QStringList filters = journalSaveFilters();
  const auto chosen =
      askFileName(protocol::kJournalSaveDialogTitle, filters, filter, &filter, true);
  if (chosen && filter >= 0) {
    protocol::saveJournal(session_, chosen->toStdString(), static_cast<std::size_t>(filter),
                          registryPath_);
  }
}

void MainWindow::SendProtocol() {
  if (hooks_.sendProtocol) {
    hooks_.sendProtocol();
  }
}

void MainWindow::OpenSaveAndSend() {
  sendAfterRun_ = true;
  OpenRegistry();
}

void MainWindow::ToggleBatchPanel() {
  if (batchPanel_) {
    batchPanel_->setVisible(!batchPanel_->isVisible());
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
  std::erase_if(queryWindows_, [](const QPointer<QueryWindow>& open) { return open.isNull(); });
  queryWindows_.emplace_back(window);
  window->show();
}

void MainWindow::ShowAbout() {
  AboutDialog about(version_, this);
  about.exec();
}

void MainWindow::CreateRepBtnClick() {
  int filter = static_cast<int>(protocol::kReportPdfFilter);
  const auto chosen =
      askFileName(protocol::kReportSaveDialogTitle, dialogFilters(protocol::kReportSaveFilter),
                  filter, &filter, true);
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
  if (written && !session_.isMassCheck) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(target->string())));
  }
}

void MainWindow::ButtonCancelClick() {
  session_.ButtonCancelClick();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls() && !runner_.running()) {
    event->acceptProposedAction();
  }
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (!urls.isEmpty() && urls.front().isLocalFile()) {
    event->acceptProposedAction();
    BeginCheck(urls.front().toLocalFile());
  }
}

}  // namespace flk::gui
