/*
 * Reads one XML file of the registry and sends it to the handler, or road, that fits its first
 * letter, header and version. readXmlFile opens the file record by record where the roads allow
 * it, or else loads it whole, and readRegistry then checks the header and chooses the road. When a
 * record-by-record read fails, readByRecords rolls the journal back and has readWhole load the
 * entire file. The methods share state_, journal_ and the current node, so the order of resets
 * matters. False means only that the file could not be loaded whole; findings about its content
 * still return true.
 */
#include "shell/CheckSession.h"

#include "base/WholeRead.h"

namespace flk::shell {
namespace {

// Forgets the current node when a document goes away, so no journal row reads a freed node.
class CurrentNodeGuard {
 public:
  explicit CurrentNodeGuard(CheckSession& session) : session_(session) {}
  ~CurrentNodeGuard() { session_.SetCurrentNode({}); }
  CurrentNodeGuard(const CurrentNodeGuard&) = delete;
  CurrentNodeGuard& operator=(const CurrentNodeGuard&) = delete;

 private:
  CheckSession& session_;
};

}  // namespace

bool CheckSession::readXmlFile(const std::string& fileName) {
  if (breakChek) {
    return true;
  }
  state_.reesterFlags.clear();
  const auto path = tmpFolder_ / fileName;
  state_.position.file = base::FileBaseName(fileName);
  // Until the new file's reading enters a record, its rows point at none.
  state_.position.record.reset();
  const char firstLetter = state_.position.file.empty() ? '\0' : state_.position.file.front();
  // A main file is read record by record when it has the plain shape of a registry; anything
  // else is read whole, so that the parser's verdict on it stays what it was.
  xml::RecordFile records;
  const bool personal = firstLetter == 'L';
  // A personal file needs both of its record roads, since reading and checking share the same open
  // records. Files starting with "V" are not opened by records.
  const bool byRecords = personal
                             ? roads.readPersonalFileByRecords && roads.checkPersonalFileByRecords
                             : firstLetter != 'V' && roads.checkMainFileByRecords;
  if (byRecords && records.open(path, personal ? "PERS" : "ZAP")) {
    // From here on, a non-null records means that the document is only the head of the file; a
    // null one means that it is the whole file.
    return readRegistry(fileName, records.head(), &records);
  }
  const auto loaded = base::loadWhole(path, wholeReadLimit);
  if (!loaded.document) {
    reportUnreadable(fileName, loaded.error);
    return false;
  }
  return readRegistry(fileName, *loaded.document, nullptr);
}

void CheckSession::reportUnreadable(const std::string& fileName, const std::string& error) {
  lastError = "Не удалось прочитать файл " + fileName;
  recordNodelessError("Не удалось прочитать файл " + fileName + ": " + error,
                      base::JournalCode::Structure);
}

bool CheckSession::readRegistry(const std::string& fileName, const xml::Document& document,
                                const xml::RecordFile* records) {
  const auto path = tmpFolder_ / fileName;
  // Clears the current node on every return below, while the caller still holds the document.
  const CurrentNodeGuard guard(*this);
  const xml::Node root = xml::rootElement(document);
  const xml::Node header = xml::nodeByName(root, "ZGLV");
  const std::string version = xml::readString(header, "VERSION");
  const std::string date = xml::readString(header, "DATE");
  const std::string headerFileName = xml::readString(header, "FILENAME");

  host_.logLine(state_.position.file);
  host_.logLine("VERSION " + version);
  if (xml::nodeByName(header, "DATE")) {
    host_.logLine("DATE " + date);
  }
  host_.logLine("FILENAME " + headerFileName);
  consoleLine(state_.position.file);
  consoleLine("VERSION " + version);
  consoleLine("DATE " + date);
  consoleLine("FILENAME " + headerFileName);

  // A file whose header names another file is not checked further. The row is the finding, and
  // true lets the caller go on.
  if (state_.position.file != headerFileName) {
    lastError = "Недопустимое имя файла *.xml";
    recordNodelessError("Недопустимое имя файла: " + state_.position.file,
                        base::JournalCode::BadFileName);
    return true;
  }

  const std::string referredFile = xml::readString(header, "FILENAME_1");
  base::TReesterFlag flag{};
  const char firstLetter = state_.position.file.empty() ? '\0' : state_.position.file.front();
  if (base::flagOfFirstLetter(firstLetter, flag)) {
    state_.reesterFlags.include(flag);
  }

  if (!referredFile.empty() && referredFile != state_.position.file) {
    if (firstLetter == 'L') {
      return records != nullptr ? readPersonsByRecords(fileName, *records)
                                : readWhole(fileName, nullptr, document, personalRoads(fileName));
    }
    if (firstLetter == 'V') {
      return readWhole(fileName, records, document, roads.readStaffFile);
    }
    // A file that refers to another one but starts with neither "L" nor "V" has no road and ends
    // here without a row.
    return true;
  }

  const std::size_t children =
      records != nullptr ? records->rootChildCount() : xml::containerCount(root);
  // Positions count from 0, so a root with 12 children gets the maximum 11.
  host_.progress(0, static_cast<int>(children) - 1);
  const xml::Node account = xml::nodeByName(root, "SCHET");
  if (account) {
    if (roads.reloadLicences) {
      roads.reloadLicences(*this, xml::readString(account, "CODE_MO"));
    }
  } else if (!state_.reesterFlags.contains(base::TReesterFlag::rfPers)) {
    writeLog("Отсутсвует обязательный блок SCHET, дальнейшая проверка невозможна",
             base::JournalCode::Logic);
    return true;
  }
  host_.statusText(0, "");
  // The text is compared exactly: "3.0" takes the format road, while "3.1" goes on to the logical
  // check.
  if (version == "2.1" || version == "3.0") {
    return readWhole(fileName, records, document, roads.readMainFileFormat);
  }
  // The logical check reads the persons from the personal-data file itself; the copy the format
  // reading took would only hold memory through the check.
  state_.tblL = base::makePersonsTable();
  // The road is tested again because an "L" file is opened by records without asking for it, and
  // such a file can get this far when its FILENAME_1 is empty or its own name.
  if (records != nullptr && roads.checkMainFileByRecords) {
    return checkByRecords(fileName, *records);
  }
  return readWhole(fileName, records, document, mainRoad(fileName));
}

// The returned road is never empty, so readWhole does not skip it; each handler is tested inside
// instead. Reading comes before the logical check, as in readPersonsByRecords.
CheckSession::WholeRoad CheckSession::personalRoads(const std::string& fileName) {
  return [this, path = (tmpFolder_ / fileName).string()](base::RunContext& run,
                                                         const xml::Document& document) {
    if (roads.readPersonalFile) {
      roads.readPersonalFile(run, document);
    }
    if (roads.checkPersonalFileLogically) {
      roads.checkPersonalFileLogically(run, document, path);
    }
  };
}

CheckSession::WholeRoad CheckSession::mainRoad(const std::string& fileName) {
  return [this, path = (tmpFolder_ / fileName).string()](base::RunContext& run,
                                                         const xml::Document& document) {
    if (roads.checkMainFileLogically) {
      roads.checkMainFileLogically(run, document, path);
    }
  };
}

bool CheckSession::readWhole(const std::string& fileName, const xml::RecordFile* records,
                             const xml::Document& document, const WholeRoad& road) {
  // Tested before loading, so an unset road does not cost a read of the whole file.
  if (!road) {
    return true;
  }
  if (records == nullptr) {
    road(*this, document);
    return true;
  }
  // The given document is only the head here, so the road gets a freshly loaded one.
  const auto loaded = base::loadWhole(tmpFolder_ / fileName, wholeReadLimit);
  if (!loaded.document) {
    reportUnreadable(fileName, loaded.error);
    return false;
  }
  road(*this, *loaded.document);
  return true;
}

bool CheckSession::readPersonsByRecords(const std::string& fileName,
                                        const xml::RecordFile& records) {
  const auto path = tmpFolder_ / fileName;
  // The check runs only if the reading succeeded; a failure of either sends the file to the whole
  // read.
  return readByRecords(fileName, records, personalRoads(fileName), [&] {
    if (roads.readPersonalFileByRecords(*this, records) &&
        roads.checkPersonalFileByRecords(*this, records, path.string())) {
      return true;
    }
    // The persons read from the file are void with it.
    state_.tblL.clear();
    return false;
  });
}

bool CheckSession::checkByRecords(const std::string& fileName, const xml::RecordFile& records) {
  const auto path = tmpFolder_ / fileName;
  return readByRecords(fileName, records, mainRoad(fileName),
                       [&] { return roads.checkMainFileByRecords(*this, records, path.string()); });
}

bool CheckSession::readByRecords(const std::string& fileName, const xml::RecordFile& records,
                                 const WholeRoad& wholeRoad, const std::function<bool()>& read) {
  // Taken before the callback adds anything, to mark what has to be kept. With 4 rows here and 3
  // more added before a refusal, the journal is cut back to 4, the host gets those 4 again, and
  // the next row is numbered 5. Only the journal, the position and the current node are restored
  // here; a callback must undo other state itself, as readPersonsByRecords does with tblL.
  const std::size_t journalMark = journal_.size();
  const base::JournalPosition position = state_.position;
  if (read()) {
    return true;
  }
  // A record the parser refused: what was read and found before it is void, and the whole
  // document tells what is wrong with the file, as a file that did not parse at all.
  journal_.keepFirst(journalMark);
  host_.journalCleared();
  for (const base::JournalRow& row : journal_.rows()) {
    host_.journalRowAdded(row);
  }
  state_.position = position;
  SetCurrentNode({});
  // Passing records makes readWhole load the file again instead of using the head.
  return readWhole(fileName, &records, records.head(), wholeRoad);
}

}  // namespace flk::shell
