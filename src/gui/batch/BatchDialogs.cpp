#include "gui/batch/BatchDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace flk::gui {
namespace {

const QString kChooseFolder = QStringLiteral("Выберите каталог");

}  // namespace

QStringList SystemBatchDialogs::chooseArchives(QWidget* parent) {
  return QFileDialog::getOpenFileNames(parent, {}, {},
                                       QStringLiteral("*.OMS (*.OMS *.ZIP *.oms *.zip)"));
}

QString SystemBatchDialogs::chooseFolder(QWidget* parent) {
  return QFileDialog::getExistingDirectory(parent, kChooseFolder);
}

QString SystemBatchDialogs::chooseExportFile(QWidget* parent) {
  return QFileDialog::getSaveFileName(parent, {}, {},
                                      QStringLiteral("Excel 97-2003 (*.xls);;Все файлы (*.*)"));
}

void SystemBatchDialogs::showError(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QStringLiteral("Ошибка"), text);
}

void SystemBatchDialogs::openFolder(const QString& folder) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

}  // namespace flk::gui
