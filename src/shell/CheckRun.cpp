/*
 * Carries one archive through a check, from the reset of the last run's state to the closing count
 * of findings. BeginCheck hands the path to mainChek, which checks the name, the file and the work
 * folder in that order, unpacks the archive and has the unpacked files checked. Faults travel in
 * three places: journal rows for what the archive did wrong, lastError for the outcome, stopReason
 * for causes outside the archive. A cancel only raises breakChek and tells the current logical
 * control to break; BeginCheck turns it into the outcome at the end.
 */
#include <chrono>
#include <fstream>
#include <thread>

#include "platform/FileSearch.h"
#include "platform/TextEncoding.h"
#include "shell/ArchiveUnpacker.h"
#include "shell/CheckSession.h"
#include "shell/ResultFile.h"

namespace flk::shell {
namespace {

constexpr const char* kNotUpdated = "Программа не обновлена";
constexpr const char* kBadName = "Недопустимое имя файла";
constexpr const char* kUnpackFailed = "Ошибка распаковки архива";
constexpr const char* kCancelled = "Проверка прервана";
constexpr const char* kFileCount = "Ошибка количества файлов.";
constexpr const char* kFileCountDetail =
    "Ошибка количества файлов. Полученный архив содержит ошибочное количество файлов. Дальнейшая "
    "проверка невозможна";

// First file whose name matches the predicate on its first character.
template <typename Predicate>
const std::filesystem::path* firstFile(const std::vector<std::filesystem::path>& files,
                                       Predicate predicate) {
  for (const auto& file : files) {
    const std::string name = file.filename().string();
    if (!name.empty() && predicate(name.front())) {
      return &file;
    }
  }
  return nullptr;
}

// The text without its first character (a whole UTF-8 sequence, not just its lead byte).
std::string withoutFirstCharacter(const std::string& text) {
  std::size_t length = text.empty() ? 0 : 1;
  while (length < text.size() && platform::isUtf8Continuation(text[length])) {
    ++length;
  }
  return text.substr(length);
}

// A file belongs to the archive when its name, past the first character, is part of the
// archive's name; an empty rest shares nothing with it.
bool belongsToArchive(const std::string& rest, const std::string& archiveName) {
  // For archive HM123456S12_2401123 the file LM123456S12_2401123.xml leaves M123456S12_2401123,
  // which the archive's name contains. The empty rest needs its own test because find reports an
  // empty string at position 0.
  return !rest.empty() && archiveName.find(rest) != std::string::npos;
}

// Why the archive cannot be opened at all, for the user; empty when it can.
std::string archiveUnusable(const std::filesystem::path& archive) {
  std::error_code error;
  const auto status = std::filesystem::status(archive, error);
  if (!std::filesystem::exists(status)) {
    return "Архив не найден: " + archive.string();
  }
  if (!std::filesystem::is_regular_file(status)) {
    return "Указанный архив не является файлом: " + archive.string();
  }
  if (!std::ifstream(archive, std::ios::binary)) {
    return "Нет доступа к архиву: " + archive.string();
  }
  return {};
}

}  // namespace

void CheckSession::stopRun(const std::string& reason) {
  stopReason = reason;
  lastError = reason;
  host_.showMessage("Ошибка", reason);
}

void CheckSession::resetRunState() {
  state_.tblV.clear();
  state_.tblL.clear();
  state_.email.clear();
  state_.protFlk.clear();
  lastError.clear();
  stopReason.clear();
  // A cancel given before this point is forgotten; from here on it counts for the new run.
  breakChek = false;
  state_.numSluch = 0;
  state_.fromSmo = false;
  host_.progress(0, 0);
  host_.logLine("Начало проверки.");
  consoleLine("Начало проверки.");
  clearTMP();
  ClearJournal();
  state_.position.clearRecord();
  // The account of the previous run must not judge this run's files.
  if (roads.runStarted) {
    roads.runStarted(*this);
  }
  state_.archiveName.clear();
  state_.codeMo.clear();
  state_.reesterFlags.clear();
  SetCurrentNode({});
}

void CheckSession::BeginCheck(const std::string& fileName) {
  runStarted_ = false;
  // Counts characters, not bytes, so two Cyrillic letters are still too short. Apart from
  // runStarted_, the last run's state stays untouched then.
  if (platform::utf8Length(fileName) <= 2) {
    return;
  }
  runStarted_ = true;
  if (!isUpdated) {
    recordNodelessError(kNotUpdated, base::JournalCode::None);
    host_.showMessage("", kNotUpdated);
    return;
  }
  resetRunState();
  mainChek(fileName);
  // A cancel overrides whatever outcome mainChek left. The record is dropped from the position
  // first, so the row is written without one.
  if (breakChek) {
    lastError = kCancelled;
    state_.position.record.reset();
    recordNodelessError(kCancelled, base::JournalCode::None);
  }

  if (isMassCheck) {
    writeMassCheckResult();
  } else if (journal_.empty() && lastError.empty()) {
    if (console_) {
      consoleLine("ФЛК успешно пройден");
    } else {
      offerReport();
    }
  }

  // A run stopped by a fault outside the archive checked nothing, so it reports no count.
  if (stopReason.empty()) {
    const std::string closing =
        "Проверка закончена. Найдено ошибок: " + std::to_string(journal_.size());
    consoleLine(closing);
    host_.logLine(closing);
  }
  if (!lastError.empty()) {
    host_.statusText(2, lastError);
  }
}

bool CheckSession::writeMassCheckResult() {
  // A stopped run adds no journal row of its own but does set lastError, so it too takes the
  // workbook road, not the certificate's.
  const bool findings = !journal_.empty() || !lastError.empty();
  const auto& write = findings ? protocols.exportJournalWorkbook : protocols.writePrintedProtocol;
  if (!write) {
    return true;
  }
  const auto workbook = dirToProts / (state_.archiveName + ".xls");
  const auto certificate = dirToProts / (state_.archiveName + ".pdf");
  const auto& target = findings ? workbook : certificate;
  if (replaceResultOfKind(target, findings ? certificate : workbook,
                          [&](const std::filesystem::path& file) { return write(*this, file); })) {
    return true;
  }
  // The archive's verdict did not reach the folder, so the archive counts as failed.
  lastError = "Не удалось записать файл " + target.string();
  host_.showMessage("Ошибка", lastError);
  return false;
}

std::string CheckSession::writeProtocolArchive(const std::filesystem::path& folder,
                                               const std::filesystem::path& registryArchive) {
  if (!protocols.writeProtocolArchive) {
    return {};
  }
  std::string failure = protocols.writeProtocolArchive(*this, folder, registryArchive);
  if (!failure.empty()) {
    host_.showMessage("Ошибка", failure);
  }
  return failure;
}

void CheckSession::offerReport() {
  host_.createReportOffered();
  if (host_.askYesNo("Сохранить протокол?",
                     "Файл успешно прошел ФЛК. Сохранить протокол об успешном прохождении ФЛК?") &&
      protocols.createReport) {
    protocols.createReport(*this);
  }
}

void CheckSession::mainChek(const std::string& fileName) {
  if (!checkArchiveName(fileName)) {
    lastError = kBadName;
    recordNodelessError(kBadName, base::JournalCode::BadFileName);
    return;
  }
  if (const std::string reason = archiveUnusable(fileName); !reason.empty()) {
    stopRun(reason);
    return;
  }
  // Here the result of the clearing counts: files left over from another archive would be read as
  // this one's, so a failure stops the run.
  if (!clearTMP()) {
    stopRun("Не удалось подготовить рабочую папку " + tmpFolder_.string());
    return;
  }
  UnpackError error;
  if (checkArchive(fileName, error)) {
    checkFileList(tmpFolder_);
    return;
  }
  // workFolder separates the two blames: a full disk stops the run without a journal row, while a
  // damaged archive gets a row with the reason after a colon.
  if (error.workFolder) {
    stopRun("Не удалось распаковать архив в рабочую папку: " + error.text);
    return;
  }
  lastError = kUnpackFailed;
  recordNodelessError(error.detail.empty() ? std::string(kUnpackFailed)
                                           : std::string(kUnpackFailed) + ": " + error.detail,
                      base::JournalCode::UnpackFailed);
}

bool CheckSession::checkArchive(const std::string& fileName) {
  UnpackError ignored;
  return checkArchive(fileName, ignored);
}

bool CheckSession::checkArchive(const std::string& fileName, UnpackError& error) {
  host_.statusText(2, "Загрузка...");
  host_.unpacking(true);
  host_.processEvents();
  TWaitThread worker(tmpFolder_, fileName);
  worker.start();
  // This thread keeps serving events about every 10 milliseconds while the worker unpacks. error()
  // must not be read before complete() is true, as the worker may still be writing it.
  while (!worker.complete()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    host_.processEvents();
  }
  if (!worker.ok()) {
    error = worker.error();
    host_.logLine("Архив не распакован: " + error.text);
  }
  host_.unpacking(false);
  host_.statusText(2, "");
  return worker.ok();
}

bool CheckSession::checkFileList(const std::filesystem::path& folder) {
  const auto files = platform::findFiles(folder, kRegistryFileMask);
  // Names are judged before the count, so an archive of four files with a foreign one is reported
  // for the foreign file. This exit sets no lastError itself; it only records the row.
  for (const auto& file : files) {
    const std::string name = file.filename().string();
    const std::string rest =
        withoutFirstCharacter(base::removeExtensionText(name, file.extension().string()));
    if (!belongsToArchive(rest, state_.archiveName)) {
      recordNodelessError(
          "Имя файла:" + name + " не соответсвует имени архива. Проверка остановлена.",
          base::JournalCode::ForeignFile);
      return false;
    }
  }
  if (files.size() != 2 && files.size() != 3) {
    lastError = kFileCountDetail;
    recordNodelessError(kFileCount, base::JournalCode::FileCount);
    return false;
  }

  // The first character sorts the files: V, L, or anything else for the main one. With two files
  // at least one pointer stays null, and the loop below skips it.
  const auto* staff = firstFile(files, [](char c) { return c == 'V'; });
  const auto* personal = firstFile(files, [](char c) { return c == 'L'; });
  const auto* main = firstFile(files, [](char c) { return c != 'V' && c != 'L'; });
  const int fileCount = static_cast<int>(files.size());
  int filesRead = 0;
  host_.fileProgress(filesRead, fileCount);
  bool goOn = true;
  // The main file comes last. A file that stops the run keeps those after it from being read, so
  // the main file is left out when an earlier one failed.
  for (const auto* file : {staff, personal, main}) {
    if (goOn && file != nullptr) {
      const bool mainFile = file == main;
      goOn = readXmlFile(file->filename().string()) && !mainFile;
      host_.fileProgress(++filesRead, fileCount);
    }
  }
  // True says only that the set of files was acceptable; a file that could not be read does not
  // change it.
  return true;
}

void CheckSession::ButtonCancelClick() {
  // The flag goes up before the lock, so a cancel that finds no object to break is still seen
  // through cancelled().
  breakChek = true;
  const std::lock_guard lock(flkMutex_);
  // Holding the lock during the call keeps setLogicalControl from returning while BreakFLK runs.
  // BreakFLK must not call setLogicalControl itself, as the mutex is not recursive.
  if (flk_ != nullptr) {
    flk_->BreakFLK();
  }
}

void CheckSession::setLogicalControl(base::LogicalControl* control) {
  // Set null or another object before the current one dies, or a later cancel would call into a
  // destroyed object.
  const std::lock_guard lock(flkMutex_);
  flk_ = control;
}

}  // namespace flk::shell
