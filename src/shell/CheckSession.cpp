#include "shell/CheckSession.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <system_error>

namespace flk::shell {
namespace {

bool processAlive(pid_t pid) {
  return kill(pid, 0) == 0 || errno == EPERM;
}

// Work folders of processes that ended without removing theirs.
void removeAbandonedWorkFolders(const std::filesystem::path& tmpRoot) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(tmpRoot, error)) {
    const std::string name = entry.path().filename().string();
    pid_t pid = 0;
    const auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (failure == std::errc() && end == name.data() + name.size() && pid > 0 && pid != getpid() &&
        !processAlive(pid)) {
      std::error_code ignored;
      std::filesystem::remove_all(entry.path(), ignored);
    }
  }
}

}  // namespace

CheckSession::CheckSession(base::CheckHost& host, std::filesystem::path programFolder, bool console)
    : host_(host),
      console_(console),
      programFolder_(std::move(programFolder)),
      tmpFolder_(programFolder_ / "tmp" / std::to_string(getpid())) {}

CheckSession::~CheckSession() = default;

bool CheckSession::FormCreate() {
  isUpdated = false;
  const UpdateAnswer answer = startup.isNeedUpdate ? startup.isNeedUpdate() : UpdateAnswer::Current;
  if (answer == UpdateAnswer::EndProgram) {
    return false;
  }
  if (answer == UpdateAnswer::Current) {
    isUpdated = true;
  } else if (!console_ && host_.askYesNo("Выполнить обновление",
                                         "Вышла новая версия утилиты ФЛК. Выполнить "
                                         "обновление сейчас?")) {
    if (startup.AutoUpdate) {
      startup.AutoUpdate();
    }
    return false;
  }
  consoleLine("Загрузка справочников");
  if (startup.loadReferenceData && !startup.loadReferenceData(*this)) {
    return false;
  }
  removeAbandonedWorkFolders(programFolder_ / "tmp");
  return true;
}

void CheckSession::FormClose() {
  std::error_code ignored;
  // The tmp folder above stays: other processes make their folders in it at any moment.
  std::filesystem::remove_all(tmpFolder_, ignored);
}

void CheckSession::ClearJournal() {
  journal_.clear();
  host_.journalCleared();
}

void CheckSession::consoleLine(std::string_view text) {
  if (console_) {
    host_.consoleLine(text);
  }
}

bool CheckSession::clearTMP() {
  std::error_code error;
  std::filesystem::remove_all(tmpFolder_, error);
  if (error) {
    return false;
  }
  return std::filesystem::create_directories(tmpFolder_, error) && !error;
}

void CheckSession::recordNodelessError(const std::string& text, base::JournalCode code) {
  SetCurrentNode({});
  writeLog(text, code);
}

}  // namespace flk::shell
