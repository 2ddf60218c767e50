/*
 * Asks a separate updater program for the current release through a file and compares the answer
 * with the running version. isNeedUpdate prepares the answer folder, takes a lock, clears any old
 * answer, starts the updater and polls for the file, which compareAnswer then reads and deletes.
 * Failures along the way are shown through the host and end in EndProgram. AutoUpdate only starts
 * the updater and does not wait.
 */
#include "tools/UpdateCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "platform/FileLock.h"
#include "platform/ProcessLauncher.h"

namespace flk::tools {

std::string updaterFileName() {
#ifdef _WIN32
  return "updateFLK.exe";
#else
  return "updateFLK";
#endif
}

namespace {

// Reads the first line of the answer, deletes the file and compares the release as text.
base::UpdateAnswer compareAnswer(const std::filesystem::path& answerFile,
                                 const std::string& programVersion) {
  std::string release;
  {
    std::ifstream answer(answerFile);
    std::getline(answer, release);
  }
  // The stream is closed by the end of the block above, because Windows does not delete a file
  // that is still open.
  std::error_code ignored;
  std::filesystem::remove(answerFile, ignored);
  // An answer with CR LF line ends leaves the CR after getline, and "1.2" followed by CR would not
  // equal "1.2".
  if (!release.empty() && release.back() == '\r') {
    release.pop_back();
  }
  // Only equality is tested, so a release older than the running version also counts as OutOfDate.
  return release == programVersion ? base::UpdateAnswer::Current : base::UpdateAnswer::OutOfDate;
}

}  // namespace

base::UpdateAnswer isNeedUpdate(const std::filesystem::path& programFolder,
                                const std::filesystem::path& answerFolder,
                                const std::string& programVersion, base::CheckHost& host,
                                const UpdateCheckOptions& options) {
  std::error_code ignored;
  std::filesystem::create_directories(answerFolder, ignored);
  // Also catches a folder that could not be created above. AT_EACCESS tests the effective user,
  // the one under whom files are really opened.
  if (faccessat(AT_FDCWD, answerFolder.c_str(), W_OK, AT_EACCESS) != 0) {
    host.showMessage("Ошибка", "Нет доступа на запись в папку " + answerFolder.string());
    return base::UpdateAnswer::EndProgram;
  }
  const auto answerFile = answerFolder / "version";
  const auto updater = programFolder / updaterFileName();
  // Programs started together share one answer file: each asks, reads and deletes it in turn,
  // so no one deletes or takes another's answer.
  const platform::FileLock turn(answerFolder / "version.lock");
  // An answer left by an earlier run would otherwise be taken as the reply at the first poll. This
  // happens under the lock, which is held until the function returns.
  std::filesystem::remove(answerFile, ignored);
  if (!std::filesystem::exists(updater)) {
    host.showMessage("Ошибка", "Отсутсвует модуль обновления");
    return base::UpdateAnswer::EndProgram;
  }
  // When the updater cannot be started, control goes straight to the message below without
  // waiting.
  if (const auto started = platform::startProgram(updater, {"/getver"}, answerFolder, true)) {
    for (int poll = 0; poll < options.polls; ++poll) {
      if (std::filesystem::exists(answerFile)) {
        return compareAnswer(answerFile, programVersion);
      }
      std::this_thread::sleep_for(options.pollInterval);
      // Lets the host handle its events between polls, as this loop blocks the calling thread for
      // up to 60 waits of 50 ms by default.
      host.processEvents();
    }
    started->kill();
  }
  host.showMessage("Ошибка", "Не удалось получить текущую версию программы");
  return base::UpdateAnswer::EndProgram;
}

void AutoUpdate(const std::filesystem::path& programFolder) {
  platform::startProgram(programFolder / updaterFileName(), {}, programFolder, false);
}

}  // namespace flk::tools
