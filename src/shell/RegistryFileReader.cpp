#include "shell/CheckSession.h"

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
  const auto loaded = xml::loadDocument(path);
  if (!loaded.document) {
    lastError = "Не удалось прочитать файл " + fileName;
    recordNodelessError("Не удалось прочитать файл " + fileName + ": " + loaded.error,
                        base::JournalCode::Structure);
    return false;
  }
  const xml::Document& document = *loaded.document;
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
      if (roads.readPersonalFile) {
        roads.readPersonalFile(*this, document);
      }
      if (roads.checkPersonalFileLogically) {
        roads.checkPersonalFileLogically(*this, document, path.string());
      }
    } else if (firstLetter == 'V' && roads.readStaffFile) {
      roads.readStaffFile(*this, document);
    }
    return true;
  }

  host_.progress(0, static_cast<int>(xml::containerCount(root)) - 1);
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
  if (version != "2.1" && version != "3.0") {
    if (roads.checkMainFileLogically) {
      roads.checkMainFileLogically(*this, document, path.string());
    }
  } else if (roads.readMainFileFormat) {
    roads.readMainFileFormat(*this, document);
  }
  return true;
}

}  // namespace flk::shell
