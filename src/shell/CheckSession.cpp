/*
 * Prepares and ends a session around the check runs: the start-up decision whether the program may
 * go on, the private work folder and the emptying of the journal. Each process works in a folder
 * named by its process number under a common root, so several can run side by side and leftovers
 * of dead ones can be told apart. FormCreate comes before the runs, since it sets the isUpdated
 * flag they need; FormClose removes the folder at the end.
 */
#include "shell/CheckSession.h"

#include <unistd.h>

#include <system_error>

#include "platform/LocalProcesses.h"

namespace flk::shell {
namespace {

// Work folders of processes that ended without removing theirs.
void removeAbandonedWorkFolders(const std::filesystem::path& workRoot) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(workRoot, error)) {
    const auto pid = platform::processNumber(entry.path().filename().string());
    // Entries whose name gives no process number stay, as do this process's own folder and those
    // of live ones.
    if (pid && *pid != getpid() && !platform::processAlive(*pid)) {
      std::error_code ignored;
      std::filesystem::remove_all(entry.path(), ignored);
    }
  }
}

}  // namespace

std::filesystem::path workFolderOf(const std::filesystem::path& workRoot) {
  return workRoot / std::to_string(getpid());
}

CheckSession::CheckSession(base::CheckHost& host, const std::filesystem::path& programFolder,
                           bool console)
    : CheckSession(host, platform::besideProgram(programFolder), console) {}

CheckSession::CheckSession(base::CheckHost& host, platform::ProgramPlaces places, bool console)
    : host_(host),
      console_(console),
      places_(std::move(places)),
      tmpFolder_(workFolderOf(places_.workRoot)) {}

CheckSession::~CheckSession() = default;

bool CheckSession::FormCreate() {
  isUpdated = false;
  const UpdateAnswer answer = startup.isNeedUpdate ? startup.isNeedUpdate() : UpdateAnswer::Current;
  if (answer == UpdateAnswer::EndProgram) {
    return false;
  }
  // isUpdated stays false when the user declines, and in console mode, where nobody is asked;
  // start-up goes on, but BeginCheck then refuses to run.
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
  removeAbandonedWorkFolders(places_.workRoot);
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
  // create_directories returns false for a folder that already exists; after the removal above
  // that means another one has appeared, and it is not taken over.
  if (!std::filesystem::create_directories(tmpFolder_, error) || error) {
    return false;
  }
  // The unpacked registry holds personal data: the folder is its owner's alone.
  std::filesystem::permissions(tmpFolder_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, error);
  return !error;
}

void CheckSession::recordNodelessError(const std::string& text, base::JournalCode code) {
  // Cleared first, so the row is not tied to the node of an earlier step.
  SetCurrentNode({});
  writeLog(text, code);
}

}  // namespace flk::shell
