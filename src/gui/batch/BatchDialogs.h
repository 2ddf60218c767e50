#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace flk::gui {

// The dialogs and the file browser the batch panel opens; tests put their own answers in.
class BatchDialogs {
 public:
  virtual ~BatchDialogs() = default;

  // Archives chosen to add; empty when cancelled.
  virtual QStringList chooseArchives(QWidget* parent) = 0;
  // A folder; empty when cancelled.
  virtual QString chooseFolder(QWidget* parent) = 0;
  // The name the list is exported to; empty when cancelled.
  virtual QString chooseExportFile(QWidget* parent) = 0;
  virtual void showError(QWidget* parent, const QString& text) = 0;
  virtual void openFolder(const QString& folder) = 0;
};

// The system's own dialogs and file browser.
class SystemBatchDialogs : public BatchDialogs {
 public:
  QStringList chooseArchives(QWidget* parent) override;
  QString chooseFolder(QWidget* parent) override;
  QString chooseExportFile(QWidget* parent) override;
  void showError(QWidget* parent, const QString& text) override;
  void openFolder(const QString& folder) override;
};

}  // namespace flk::gui
