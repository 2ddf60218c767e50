/*
 * Answers the batch panel's requests with Qt's standard dialogs and the desktop's file browser.
 * Each choosing method opens in the folder stored for its key in UserSettings and passes the
 * result through remembered(), so the next dialog starts where the last choice was made.
 */
#include "gui/batch/BatchDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include "gui/UserSettings.h"

namespace flk::gui {
namespace {

const QString kChooseFolder = QStringLiteral("Выберите каталог");

// Keys of the remembered folders of the panel's dialogs.
const QString kArchivesDialog = QStringLiteral("batchArchives");
// The panel calls chooseFolder() both for adding archives and for the protocol folder, so the two
// share this remembered place.
const QString kFolderDialog = QStringLiteral("batchFolder");
const QString kExportDialog = QStringLiteral("batchExport");

// Remembers the folder of a choice that was made.
QString remembered(const QString& dialog, const QString& chosen) {
  // A cancelled dialog returns an empty string, which must not replace the folder stored earlier.
  if (!chosen.isEmpty()) {
    UserSettings().rememberChoice(dialog, chosen);
  }
  return chosen;
}

}  // namespace

QStringList SystemBatchDialogs::chooseArchives(QWidget* parent) {
  const QStringList chosen =
      QFileDialog::getOpenFileNames(parent, {}, UserSettings().lastFolder(kArchivesDialog),
                                    QStringLiteral("*.OMS (*.OMS *.ZIP *.oms *.zip)"));
  // The first file stands for the whole selection. value(0) of an empty list is an empty string,
  // so cancelling stores nothing.
  remembered(kArchivesDialog, chosen.value(0));
  return chosen;
}

QString SystemBatchDialogs::chooseFolder(QWidget* parent) {
  return remembered(kFolderDialog,
                    QFileDialog::getExistingDirectory(parent, kChooseFolder,
                                                      UserSettings().lastFolder(kFolderDialog)));
}

QString SystemBatchDialogs::chooseExportFile(QWidget* parent) {
  return remembered(kExportDialog, QFileDialog::getSaveFileName(
                                       parent, {}, UserSettings().lastFolder(kExportDialog),
                                       QStringLiteral("Excel 97-2003 (*.xls);;Все файлы (*.*)")));
}

void SystemBatchDialogs::showError(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QStringLiteral("Ошибка"), text);
}

void SystemBatchDialogs::openFolder(const QString& folder) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

}  // namespace flk::gui
