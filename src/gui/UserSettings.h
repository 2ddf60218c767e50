#pragma once

#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace flk::gui {

// The window's own memory of the last session (geometry, column widths, last folders, recent
// archives, the batch panel's protocol folder), kept in the user's configuration folder
// (~/.config/flk/window.ini) and never beside the program, which may be shared or read-only.
class UserSettings : public QSettings {
 public:
  static constexpr int kRecentArchives = 5;

  UserSettings() : QSettings(QSettings::IniFormat, QSettings::UserScope, "flk", "window") {}

  // The folder a file dialog showed last; empty the first time.
  QString lastFolder(const QString& dialog) const { return value("folders/" + dialog).toString(); }
  // Remembers the folder of the chosen file or folder for the dialog.
  void rememberChoice(const QString& dialog, const QString& chosen) {
    const QFileInfo info(chosen);
    setValue("folders/" + dialog, info.isDir() ? info.absoluteFilePath() : info.absolutePath());
  }

  // The archives checked last, the newest first.
  QStringList recentArchives() const { return value("recent/archives").toStringList(); }
  void addRecentArchive(const QString& archive) {
    QStringList recent = recentArchives();
    recent.removeAll(archive);
    recent.prepend(archive);
    setValue("recent/archives", recent.mid(0, kRecentArchives));
  }
};

}  // namespace flk::gui
