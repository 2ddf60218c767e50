#include "tools/UpdateCheck.h"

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

base::UpdateAnswer isNeedUpdate(const std::filesystem::path& programFolder,
                                const std::string& programVersion, base::CheckHost& host,
                                const UpdateCheckOptions& options) {
  const auto answerFile = programFolder / "version";
  const auto updater = programFolder / updaterFileName();
  // Programs started together share one answer file: each asks, reads and deletes it in turn,
  // so no one deletes or takes another's answer.
  const platform::FileLock turn(programFolder / "version.lock");
  std::error_code ignored;
  std::filesystem::remove(answerFile, ignored);
  if (!std::filesystem::exists(updater)) {
    host.showMessage("Ошибка", "Отсутсвует модуль обновления");
    return base::UpdateAnswer::EndProgram;
  }
  if (platform::startProgram(updater, {"/getver"}, programFolder, true)) {
    for (int poll = 0; poll < options.polls; ++poll) {
      if (std::filesystem::exists(answerFile)) {
        std::string release;
        {
          std::ifstream answer(answerFile);
          std::getline(answer, release);
        }
        std::filesystem::remove(answerFile, ignored);
        if (!release.empty() && release.back() == '\r') {
          release.pop_back();
        }
        return release == programVersion ? base::UpdateAnswer::Current
                                         : base::UpdateAnswer::OutOfDate;
      }
      std::this_thread::sleep_for(options.pollInterval);
      host.processEvents();
    }
  }
  host.showMessage("Ошибка", "Не удалось получить текущую версию программы");
  return base::UpdateAnswer::EndProgram;
}

void AutoUpdate(const std::filesystem::path& programFolder) {
  platform::startProgram(programFolder / updaterFileName(), {}, programFolder, false);
}

}  // namespace flk::tools
