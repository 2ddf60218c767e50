#include <chrono>
#include <thread>

#include "platform/FileSearch.h"
#include "platform/TextEncoding.h"
#include "shell/ArchiveUnpacker.h"
#include "shell/CheckSession.h"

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
  while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
    ++length;
  }
  return text.substr(length);
}

// A file belongs to the archive when its name, past the first character, is part of the
// archive's name; an empty rest shares nothing with it.
bool belongsToArchive(const std::string& rest, const std::string& archiveName) {
  return !rest.empty() && archiveName.find(rest) != std::string::npos;
}

}  // namespace

void CheckSession::resetRunState() {
  tblV.clear();
  tblL.clear();
  FEmail.clear();
  FprotFLK.clear();
  LastError.clear();
  BreakChek = false;
  FNumSluch = 0;
  FMaxEndDate = 0;
  // The account date of the previous run must not judge this run's personal-data file.
  maxDate = 0;
  F_From_SMO = false;
  host_.progress(0, 0);
  host_.logLine("Начало проверки.");
  consoleLine("Начало проверки.");
  clearTMP();
  ClearJournal();
  xmline = 0;
  CurrentN_ZAP = 0;
  IDCASE = 0;
  NUMUSL = 0;
  FReestrPeriod = 0;
  TotalSumma = 0;
  CheckTotalSumm = 0;
  CurrentSumma = 0;
  ArchiveName.clear();
  CODE_MO.clear();
  startTime = platform::now();
  FReesterFlags.clear();
  SetCurrentNode({});
}

void CheckSession::BeginCheck(const std::string& fileName) {
  runStarted_ = false;
  if (platform::utf8Length(fileName) <= 2) {
    return;
  }
  runStarted_ = true;
  if (!isUpdated) {
    recordNodelessError(kNotUpdated, 0);
    host_.showMessage("", kNotUpdated);
    return;
  }
  resetRunState();
  mainChek(fileName);
  if (BreakChek) {
    LastError = kCancelled;
    CurrentN_ZAP = 0;
    recordNodelessError(kCancelled, 0);
  }

  const bool findings = !journal_.empty() || !LastError.empty();
  if (findings) {
    if (FIsMassCheck && protocols.exportJournalWorkbook) {
      protocols.exportJournalWorkbook(*this, FDirToProts / (ArchiveName + ".xls"));
    }
  } else if (FIsMassCheck) {
    if (protocols.writePrintedProtocol) {
      protocols.writePrintedProtocol(*this, FDirToProts / (ArchiveName + ".pdf"));
    }
  } else if (FisConsole) {
    consoleLine("ФЛК успешно пройден");
  } else if (host_.askYesNo("Сохранить протокол?",
                            "Файл успешно прошел ФЛК. Сохранить протокол об успешном прохождении "
                            "ФЛК?") &&
             protocols.createReport) {
    protocols.createReport(*this);
  }

  const std::string closing =
      "Проверка закончена. Найдено ошибок: " + std::to_string(journal_.size());
  consoleLine(closing);
  host_.logLine(closing);
  if (!LastError.empty()) {
    host_.statusText(2, LastError);
  }
}

void CheckSession::mainChek(const std::string& fileName) {
  clearTMP();
  if (!checkArchiveName(fileName)) {
    LastError = kBadName;
    recordNodelessError(kBadName, 9008);
    return;
  }
  if (checkArchive(fileName)) {
    checkFileList(tmpFolder_);
    return;
  }
  LastError = kUnpackFailed;
  recordNodelessError(kUnpackFailed, 9006);
}

bool CheckSession::checkArchive(const std::string& fileName) {
  host_.statusText(2, "Загрузка...");
  host_.processEvents();
  TWaitThread worker(tmpFolder_, fileName);
  worker.start();
  while (!worker.complete()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    host_.processEvents();
  }
  if (!worker.ok()) {
    host_.logLine("Архив не распакован: " + worker.error());
  }
  host_.statusText(2, "");
  return worker.ok();
}

bool CheckSession::checkFileList(const std::filesystem::path& folder) {
  const auto files = platform::findFiles(folder, "*.xml");
  for (const auto& file : files) {
    const std::string name = file.filename().string();
    const std::string rest =
        withoutFirstCharacter(removeExtensionText(name, file.extension().string()));
    if (!belongsToArchive(rest, ArchiveName)) {
      recordNodelessError(
          "Имя файла:" + name + " не соответсвует имени архива. Проверка остановлена.", 9007);
      return false;
    }
  }
  if (files.size() != 2 && files.size() != 3) {
    LastError = kFileCountDetail;
    recordNodelessError(kFileCount, 9009);
    return false;
  }

  const auto* staff = firstFile(files, [](char c) { return c == 'V'; });
  const auto* personal = firstFile(files, [](char c) { return c == 'L'; });
  const auto* main = firstFile(files, [](char c) { return c != 'V' && c != 'L'; });
  bool goOn = true;
  fIS_Reestr_File = false;
  for (const auto* file : {staff, personal}) {
    if (goOn && file != nullptr) {
      goOn = readXmlFile(file->filename().string());
    }
  }
  if (goOn && main != nullptr) {
    fIS_Reestr_File = true;
    readXmlFile(main->filename().string());
  }
  return true;
}

void CheckSession::ButtonCancelClick() {
  BreakChek = true;
  const std::lock_guard lock(flkMutex_);
  if (FFlk != nullptr) {
    FFlk->BreakFLK();
  }
}

void CheckSession::setLogicalControl(LogicalControl* flk) {
  const std::lock_guard lock(flkMutex_);
  FFlk = flk;
}

}  // namespace flk::shell
