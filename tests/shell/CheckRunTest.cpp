/*
 * Drives whole runs through BeginCheck on archives written to a temporary folder. The reading
 * stages are replaced by lambdas on session.roads that append a tag to a shared list, so a test
 * can tell which stages ran and in what order, while the journal, console and messages show what
 * was reported. A second fixture adds the road that takes the main file record by record and
 * checks when it is chosen or given up. Many tests reuse one session: the list grows until a test
 * clears it, whereas the journal is expected to start empty with each run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestFolders.h"
#include "shell/ArchiveUnpacker.h"
#include "shell/CheckSession.h"
#include "shell/RecordingHost.h"

namespace flk::shell {
namespace {

const std::string kArchive = "HM010001T09001_240101";

// The name in the header has to equal the file's own name, the version selects the road, and
// leaving out the account yields a file on which checking must stop.
std::string mainXml(const std::string& fileName, const std::string& version = "3.2",
                    bool withAccount = true) {
  return "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ZL_LIST><ZGLV><VERSION>" + version +
         "</VERSION><DATA>2024-01-10</DATA><FILENAME>" + fileName + "</FILENAME></ZGLV>" +
         (withAccount ? "<SCHET><CODE_MO>090001</CODE_MO></SCHET>" : "") + "</ZL_LIST>";
}

// Staff files use this builder too. The main file's name is written under both FILENAME1 and
// FILENAME_1.
std::string personsXml(const std::string& fileName, const std::string& mainFile) {
  return "<?xml version=\"1.0\" encoding=\"windows-1251\"?><PERS_LIST><ZGLV><VERSION>3.2</"
         "VERSION><DATE>2024-01-10</DATE><FILENAME>" +
         fileName + "</FILENAME><FILENAME1>" + mainFile + "</FILENAME1><FILENAME_1>" + mainFile +
         "</FILENAME_1></ZGLV></PERS_LIST>";
}

class CheckRun : public ::testing::Test {
 protected:
  CheckRun() : session(host, program.path(), true) {
    // Without this flag a run ends with the message that the program is out of date, before any
    // file is read.
    session.isUpdated = true;
    session.roads.readStaffFile = [this](base::RunContext& s, const xml::Document&) {
      read.push_back("V:" + s.state().position.file);
    };
    session.roads.readPersonalFile = [this](base::RunContext& s, const xml::Document&) {
      read.push_back("L:" + s.state().position.file);
      // The cancel comes from inside a reader, as if the button were pressed while the persons
      // file was being read.
      if (cancelInPersonalFile) {
        session.ButtonCancelClick();
      }
    };
    session.roads.checkMainFileLogically = [this](base::RunContext& s, const xml::Document&,
                                                  const std::string&) {
      read.push_back("main:" + s.state().position.file);
    };
    session.roads.readMainFileFormat = [this](base::RunContext& s, const xml::Document&) {
      read.push_back("format:" + s.state().position.file);
    };
    session.roads.reloadLicences = [this](base::RunContext&, const std::string& codeMo) {
      read.push_back("licences:" + codeMo);
    };
  }

  std::string archive(const std::vector<test::ZipEntry>& entries,
                      const std::string& name = kArchive + ".OMS") {
    // Calls that keep the default name write to the same path, so each new archive replaces the
    // one before.
    const auto path = inbox / name;
    test::writeZip(path, entries);
    return path.string();
  }

  std::vector<std::string> codes() const {
    std::vector<std::string> result;
    for (const auto& row : session.journal().rows()) {
      result.push_back(row.colOSHIB);
    }
    return result;
  }

  // The session is constructed from the host and the program folder, so both must be declared
  // before it. Members are built in this order and destroyed in reverse.
  test::TempFolder program;
  test::TempFolder inbox;
  RecordingHost host;
  CheckSession session;
  std::vector<std::string> read;
  bool cancelInPersonalFile = false;
};

TEST_F(CheckRun, BadNamePrintsTheConsoleLinesInOrder) {
  // This archive is never created. The name is judged before the file is opened, so the result is
  // a 9008 row and not a complaint about a missing file.
  session.BeginCheck((inbox / "bad_name.OMS").string());
  const std::vector<std::string> expected = {"Начало проверки.", "Недопустимое имя файла",
                                             "Проверка закончена. Найдено ошибок: 1"};
  EXPECT_EQ(host.console, expected);
  ASSERT_EQ(session.journal().size(), 1U);
  const auto& row = session.journal()[0];
  EXPECT_EQ(row.colOSHIB, "9008");
  EXPECT_EQ(row.colN, "1");
  EXPECT_EQ(row.colVALUE, "");
  EXPECT_EQ(row.colFILENAME, "");
  EXPECT_EQ(session.lastError, "Недопустимое имя файла");
}

TEST_F(CheckRun, ReadersHearThatARunStarts) {
  int started = 0;
  // The hook has to fire even for a run that ends at the name check.
  session.roads.runStarted = [&started](base::RunContext&) { ++started; };
  session.BeginCheck((inbox / "bad_name.OMS").string());
  EXPECT_EQ(started, 1);
}

TEST_F(CheckRun, OutOfDateProgramChecksNothing) {
  session.isUpdated = false;
  session.BeginCheck(archive({{kArchive + ".xml", mainXml(kArchive)}}));
  ASSERT_EQ(session.journal().size(), 1U);
  EXPECT_EQ(session.journal()[0].colCOMMENT, "Программа не обновлена");
  EXPECT_EQ(session.journal()[0].colOSHIB, "0");
  EXPECT_EQ(host.messages, std::vector<std::string>{"|Программа не обновлена"});
  EXPECT_TRUE(read.empty());
}

TEST_F(CheckRun, ShortNameDoesNothing) {
  // A name this short is dropped before the run begins, so not even the opening console line
  // appears.
  session.BeginCheck("ab");
  EXPECT_TRUE(host.console.empty());
  EXPECT_FALSE(session.runStarted());
}

TEST_F(CheckRun, FilesAreReadStaffThenPersonsThenMain) {
  const std::string main = kArchive;
  const std::string persons = "LM010001T09001_240101";
  const std::string staff = "VM010001T09001_240101";
  // The entries are stored with the main file first, so the order seen below comes from the run
  // and not from the archive. The licences are loaded for the CODE_MO of the account, between the
  // persons and the main file.
  session.BeginCheck(archive({{main + ".xml", mainXml(main)},
                              {persons + ".xml", personsXml(persons, main)},
                              {staff + ".xml", personsXml(staff, main)}}));
  EXPECT_TRUE(session.journal().empty());
  const std::vector<std::string> expected = {"V:" + staff, "L:" + persons, "licences:090001",
                                             "main:" + main};
  EXPECT_EQ(read, expected);
  EXPECT_EQ(host.console.back(), "Проверка закончена. Найдено ошибок: 0");
  EXPECT_EQ(host.console[host.console.size() - 2], "ФЛК успешно пройден");
}

TEST_F(CheckRun, VersionChoosesTheRoadOfTheMainFile) {
  // Version 3.0 leads to the format road, while the default 3.2 used elsewhere leads to the
  // logical checks.
  session.BeginCheck(
      archive({{kArchive + ".xml", mainXml(kArchive, "3.0")},
               {"LM010001T09001_240101.xml", personsXml("LM010001T09001_240101", kArchive)}}));
  EXPECT_EQ(read.back(), "format:" + kArchive);
}

struct FileListCase {
  const char* title;
  std::vector<std::string> files;
  std::vector<std::string> codes;
};

TEST_F(CheckRun, FileListRules) {
  // One file is too few and four are too many. Names are compared with the archive name after
  // dropping their first letter, which must be removed as a character: the Cyrillic one takes two
  // bytes in UTF-8. A name of one letter leaves nothing to compare and is refused as foreign.
  const FileListCase cases[] = {
      {"one file", {kArchive}, {"9009"}},
      {"four files",
       {kArchive, "LM010001T09001_240101", "VM010001T09001_240101", "XM010001T09001_240101"},
       {"9009"}},
      {"first letter ignored", {kArchive, "XM010001T09001_240101"}, {}},
      {"foreign file", {kArchive, "LM010001T09001_240102"}, {"9007"}},
      {"Cyrillic first letter ignored", {kArchive, "ЛM010001T09001_240101"}, {}},
      {"nothing past the first letter", {kArchive, "L"}, {"9007"}},
  };
  for (const auto& c : cases) {
    std::vector<test::ZipEntry> entries;
    for (const auto& file : c.files) {
      entries.emplace_back(file + ".xml", mainXml(file));
    }
    // BeginCheck does not touch this list, so the stages logged by an earlier case would make the
    // emptiness check below fail.
    read.clear();
    session.BeginCheck(archive(entries));
    EXPECT_EQ(codes(), c.codes) << c.title;
    if (!c.codes.empty()) {
      EXPECT_TRUE(read.empty()) << c.title;
    }
  }
}

TEST_F(CheckRun, ForeignFileRowNamesTheFile) {
  session.BeginCheck(archive({{kArchive + ".xml", mainXml(kArchive)},
                              {"LM010001T09001_240102.xml", mainXml("LM010001T09001_240102")}}));
  ASSERT_EQ(session.journal().size(), 1U);
  EXPECT_EQ(session.journal()[0].colCOMMENT,
            "Имя файла:LM010001T09001_240102.xml не соответсвует имени архива. Проверка "
            "остановлена.");
}

TEST_F(CheckRun, HostileOrBrokenArchivesAreRefusedWithoutWritingOutside) {
  // The paths climb out directly, start at the root, or climb out after first entering a folder.
  // In the first set an ordinary entry stands beside the bad one, and the archive is still refused
  // as a whole.
  const std::vector<std::vector<test::ZipEntry>> hostile = {
      {{"../escaped.xml", "x"}, {kArchive + ".xml", mainXml(kArchive)}},
      {{"/tmp/absolute-flk-test.xml", "x"}},
      {{"sub/../../escaped.xml", "x"}},
  };
  for (const auto& entries : hostile) {
    session.BeginCheck(archive(entries));
    EXPECT_EQ(codes(), std::vector<std::string>{"9006"});
    EXPECT_EQ(session.lastError, "Ошибка распаковки архива");
  }
  // These are the places where the entries would have landed if their paths had been followed.
  EXPECT_FALSE(std::filesystem::exists(session.tmpFolder().parent_path() / "escaped.xml"));
  EXPECT_FALSE(std::filesystem::exists(program.path() / "escaped.xml"));
  EXPECT_FALSE(std::filesystem::exists("/tmp/absolute-flk-test.xml"));

  test::writeFile(inbox / (kArchive + ".OMS"), "not a zip archive");
  session.BeginCheck((inbox / (kArchive + ".OMS")).string());
  EXPECT_EQ(codes(), std::vector<std::string>{"9006"});
}

TEST_F(CheckRun, EntriesInFoldersAreExtractedByPlainName) {
  // The folder part of an entry is dropped, so in/HM010001T09001_240101.xml is matched and read
  // like a file at the top level.
  session.BeginCheck(
      archive({{"in/" + kArchive + ".xml", mainXml(kArchive)},
               {"in/LM010001T09001_240101.xml", personsXml("LM010001T09001_240101", kArchive)}}));
  EXPECT_TRUE(session.journal().empty());
  EXPECT_EQ(read.back(), "main:" + kArchive);
}

// Flips bytes in the middle of the first entry's packed data.
void damageFirstEntry(const std::filesystem::path& archive) {
  std::string bytes = test::readFile(archive);
  // A zip local header has 30 bytes, with the name length at offsets 26 and 27, low byte first.
  // The casts matter because plain char may be signed. For HM010001T09001_240101.xml the length is
  // 25, so data is 55.
  const std::size_t nameLength =
      static_cast<unsigned char>(bytes[26]) + 256 * static_cast<unsigned char>(bytes[27]);
  const std::size_t data = 30 + nameLength;
  // With data at 55 this inverts bytes 105 to 114. The archive must reach beyond them, which is
  // why the caller packs 20000 characters of scattered text.
  for (std::size_t i = data + 50; i < data + 60; ++i) {
    bytes[i] = static_cast<char>(~bytes[i]);
  }
  test::writeFile(archive, bytes);
}

TEST_F(CheckRun, EveryRefusedUnpackingSaysWhy) {
  const std::string main = kArchive + ".xml";
  // The archive is produced by a function because some cases need raw bytes, a password or damage
  // after writing, which a list of entries can't express.
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> write;
    std::string detail;
  };
  // Each cause must have its own wording, even for an empty file against one that is no zip. The
  // last case packs 64 MiB of spaces: to stay within a ratio of 200 it would need about 335,544
  // packed bytes, and deflate shrinks such a run far below that.
  const Case cases[] = {
      {"empty file", [](const auto& path) { test::writeFile(path, ""); }, "архив пуст (0 байт)"},
      {"no zip archive", [](const auto& path) { test::writeFile(path, "not a zip archive"); },
       "файл не является zip-архивом"},
      {"entry climbing out",
       [&](const auto& path) {
         test::writeZip(path, {{"../escaped.xml", "x"}, {main, "x"}});
       },
       "путь файла ../escaped.xml ведёт за пределы папки распаковки"},
      {"absolute entry",
       [](const auto& path) {
         test::writeZip(path, {{"/tmp/absolute-flk-test.xml", "x"}});
       },
       "путь файла /tmp/absolute-flk-test.xml ведёт за пределы папки распаковки"},
      {"encrypted entry",
       [&](const auto& path) {
         test::writeZip(path, {{main, mainXml(kArchive)}}, "secret");
       },
       "файл " + main + " зашифрован"},
      {"damaged entry",
       [&](const auto& path) {
         test::writeZip(path, {{main, test::scatteredText(20000)}});
         damageFirstEntry(path);
       },
       "файл " + main + " в архиве повреждён"},
      {"entry inflating as no XML does",
       [&](const auto& path) {
         test::writeZip(path, {{main, std::string(64 << 20, ' ')}});
       },
       "файл " + main + " сжат в архиве более чем в 200 раз"},
  };
  for (const Case& c : cases) {
    const auto path = inbox / (kArchive + ".OMS");
    c.write(path);
    session.BeginCheck(path.string());
    // ASSERT is needed because the next line reads the first journal row.
    ASSERT_EQ(codes(), std::vector<std::string>{"9006"}) << c.what;
    EXPECT_EQ(session.journal()[0].colCOMMENT, "Ошибка распаковки архива: " + c.detail) << c.what;
    EXPECT_TRUE(read.empty()) << c.what;
    // A refusal must leave nothing behind, including files unpacked before the faulty entry was
    // met.
    EXPECT_TRUE(std::filesystem::is_empty(session.tmpFolder())) << c.what;
  }
}

TEST_F(CheckRun, FilesTheRunDoesNotReadStayInTheArchive) {
  // Four entries would break the limit on files if all counted, and padding.bin packs as tightly
  // as the case refused above. The run passes because neither rule is applied to entries it does
  // not read.
  session.BeginCheck(
      archive({{kArchive + ".xml", mainXml(kArchive)},
               {"LM010001T09001_240101.xml", personsXml("LM010001T09001_240101", kArchive)},
               {"scan.pdf", test::scatteredText(5000)},
               {"padding.bin", std::string(64 << 20, ' ')}}));
  EXPECT_TRUE(session.journal().empty());
  EXPECT_EQ(read.back(), "main:" + kArchive);
  EXPECT_FALSE(std::filesystem::exists(session.tmpFolder() / "scan.pdf"));
  EXPECT_FALSE(std::filesystem::exists(session.tmpFolder() / "padding.bin"));
}

TEST_F(CheckRun, EntriesThatShareAPlainNameAreRefused) {
  // Once folders are dropped, two entries would be written to one file. The second set differs in
  // the letter case of the extension as well, and that must count as the same name.
  const std::vector<std::vector<test::ZipEntry>> colliding = {
      {{"sub/" + kArchive + ".xml", mainXml(kArchive)},
       {kArchive + ".xml", mainXml(kArchive)},
       {"LM010001T09001_240101.xml", personsXml("LM010001T09001_240101", kArchive)}},
      {{kArchive + ".xml", mainXml(kArchive)},
       {"LM010001T09001_240101.xml", personsXml("LM010001T09001_240101", kArchive)},
       {"a/LM010001T09001_240101.XML", personsXml("LM010001T09001_240101", kArchive)}},
  };
  for (const auto& entries : colliding) {
    session.BeginCheck(archive(entries));
    ASSERT_EQ(codes(), std::vector<std::string>{"9006"});
    EXPECT_NE(session.journal()[0].colCOMMENT.find("встречается в архиве более одного раза"),
              std::string::npos)
        << session.journal()[0].colCOMMENT;
    EXPECT_TRUE(read.empty());
  }
}

TEST_F(CheckRun, FaultsOutsideTheArchiveAreNotTheSendersAndLeaveNoRow) {
  // A folder bearing the archive's name exists but can't be read as a file, while the other path
  // does not exist at all. Both end with a stop reason and a message naming the path, and the
  // journal stays empty.
  std::filesystem::create_directories(inbox / (kArchive + ".OMS"));
  const std::string folderInItsPlace = (inbox / (kArchive + ".OMS")).string();
  const std::string missing = (inbox / ("HM010001T09001_240102.OMS")).string();
  for (const auto& path : {missing, folderInItsPlace}) {
    session.BeginCheck(path);
    EXPECT_TRUE(session.journal().empty()) << path;
    EXPECT_FALSE(session.stopReason.empty()) << path;
    // Guards the call to back() on the next line, which is undefined for an empty list.
    ASSERT_FALSE(host.messages.empty());
    EXPECT_NE(host.messages.back().find(path), std::string::npos) << host.messages.back();
  }
}

TEST_F(CheckRun, WorkFolderThatCannotTakeTheFilesIsNotTheArchivesFault) {
  // A file in the place of the folder "tmp": no work folder can be made under it.
  std::filesystem::remove_all(program / "tmp");
  test::writeFile(program / "tmp", "x");
  session.BeginCheck(archive({{kArchive + ".xml", mainXml(kArchive)}}));
  EXPECT_TRUE(session.journal().empty());
  EXPECT_NE(session.stopReason.find("рабочую папку"), std::string::npos) << session.stopReason;

  UnpackError error;
  // The unpacker is called directly to see how it tells the two kinds of failure apart: workFolder
  // is set, and detail, the text meant for the archive's row, stays empty.
  EXPECT_FALSE(unpackArchive(inbox / (kArchive + ".OMS"), program / "tmp" / "1", error));
  EXPECT_TRUE(error.workFolder) << error.text;
  EXPECT_TRUE(error.detail.empty());
}

TEST_F(CheckRun, HeaderFileNameMustMatchExactly) {
  // The header differs from the file name in letter case alone, and that is enough for a refusal.
  // The row names the file, whereas lastError holds a general text.
  session.BeginCheck(
      archive({{kArchive + ".xml", mainXml("hm010001T09001_240101")},
               {"LM010001T09001_240101.xml", personsXml("LM010001T09001_240101", kArchive)}}));
  ASSERT_EQ(codes(), std::vector<std::string>{"9008"});
  EXPECT_EQ(session.journal()[0].colCOMMENT, "Недопустимое имя файла: " + kArchive);
  EXPECT_EQ(session.lastError, "Недопустимое имя файла *.xml");
}

TEST_F(CheckRun, UnreadableFileEndsTheRunWithARow) {
  // The persons file breaks off inside its header. Its failure to parse ends the run before any
  // reader is called, although the main file is in order.
  session.BeginCheck(archive({{kArchive + ".xml", mainXml(kArchive)},
                              {"LM010001T09001_240101.xml", "<PERS_LIST><ZGLV>"}}));
  ASSERT_EQ(codes(), std::vector<std::string>{"901"});
  EXPECT_NE(session.journal()[0].colCOMMENT.find("LM010001T09001_240101.xml"), std::string::npos);
  EXPECT_TRUE(read.empty());
  EXPECT_FALSE(session.lastError.empty());
}

TEST_F(CheckRun, MainFileWithoutAccountIsNotReadFurther) {
  // The last argument leaves SCHET out. The run must end with one row and not pass an absent
  // account to the later stages.
  session.BeginCheck(
      archive({{kArchive + ".xml", mainXml(kArchive, "3.2", false)},
               {"LM010001T09001_240101.xml", personsXml("LM010001T09001_240101", kArchive)}}));
  ASSERT_EQ(codes(), std::vector<std::string>{"904"});
  EXPECT_EQ(session.journal()[0].colCOMMENT,
            "Отсутсвует обязательный блок SCHET, дальнейшая проверка невозможна");
}

TEST_F(CheckRun, CancelStopsTheRunAndIsRecorded) {
  cancelInPersonalFile = true;
  session.BeginCheck(
      archive({{kArchive + ".xml", mainXml(kArchive)},
               {"LM010001T09001_240101.xml", personsXml("LM010001T09001_240101", kArchive)}}));
  // The persons reader itself finishes, but neither the licences nor the main file follow. The
  // interruption is recorded as a row with code 0.
  EXPECT_EQ(read, std::vector<std::string>{"L:LM010001T09001_240101"});
  ASSERT_EQ(codes(), std::vector<std::string>{"0"});
  EXPECT_EQ(session.journal()[0].colCOMMENT, "Проверка прервана");
  EXPECT_EQ(session.lastError, "Проверка прервана");

  cancelInPersonalFile = false;
  read.clear();
  session.BeginCheck(
      archive({{kArchive + ".xml", mainXml(kArchive)},
               {"LM010001T09001_240101.xml", personsXml("LM010001T09001_240101", kArchive)}}));
  EXPECT_TRUE(session.journal().empty()) << "a cancel must not outlive its run";
}

}  // namespace
}  // namespace flk::shell

namespace flk::shell {
namespace {

// A main file with records, and the run's record road beside the whole-document one.
class RecordRun : public CheckRun {
 protected:
  RecordRun() {
    // The return value tells the run whether the findings made record by record may stand. False
    // makes it drop them and check the document as a whole.
    session.roads.checkMainFileByRecords =
        [this](base::RunContext& s, const xml::RecordFile& records, const std::string&) {
          read.push_back("records:" + std::to_string(records.recordCount()));
          if (voidRecords) {
            s.SetCurrentNode({});
            // Writes a row before reporting the records void, so a test can see that the row is
            // removed again.
            s.writeLog("void", base::JournalCode::Logic);
          }
          return !voidRecords;
        };
  }

  std::string run(const std::string& records, const std::string& version = "3.2") {
    std::string main = mainXml(kArchive, version);
    // The records go just before the closing tag and so after the account. Searching from the end
    // finds the root's own closing tag.
    main.insert(main.rfind("</ZL_LIST>"), records);
    session.BeginCheck(
        archive({{kArchive + ".xml", main},
                 {"LM010001T09001_240101.xml", personsXml("LM010001T09001_240101", kArchive)}}));
    // Returns the last stage logged, which is an earlier one when the main file is refused. At
    // least one stage must have run, since back() needs an entry.
    return read.back();
  }

  bool voidRecords = false;
};

// Line breaks and a comment holding a lone hyphen stand between the records. They must neither
// raise the count of two nor make the file count as one of another shape.
const std::string kRecords = "<ZAP><N_ZAP>1</N_ZAP></ZAP>\n<!-- - -->\n<ZAP><N_ZAP>2</N_ZAP></ZAP>";

TEST_F(RecordRun, AMainFileOfPlainShapeIsCheckedRecordByRecord) {
  EXPECT_EQ(run(kRecords), "records:2");
  EXPECT_EQ(read[read.size() - 2], "licences:090001");
}

TEST_F(RecordRun, OlderFormatsAndFilesOfAnotherShapeAreReadWhole) {
  // The shape would allow reading by records, but version 3.0 takes the format road regardless.
  EXPECT_EQ(run(kRecords, "3.0"), "format:" + kArchive);
  // A second account after the records breaks the plain shape, so the file is read whole.
  EXPECT_EQ(run(kRecords + "<SCHET/>"), "main:" + kArchive);
}

TEST_F(RecordRun, ABrokenRecordMidFileLeavesTheRowsOfAFileThatDoesNotParse) {
  // The third record closes ZAP while N_ZAP is still open, and well-formed records stand on both
  // sides of it.
  const std::string broken = kRecords + "<ZAP><N_ZAP>3</ZAP>" + kRecords;
  run(broken);
  // The rows are copied because the next run replaces the journal. That run has the record road
  // removed, so the same file is parsed whole and both ways can be compared: each must leave a
  // single 901 row with the same text.
  const std::vector<base::JournalRow> byRecords = session.journal().rows();
  session.roads.checkMainFileByRecords = nullptr;
  run(broken);
  ASSERT_EQ(codes(), std::vector<std::string>{"901"});
  EXPECT_EQ(byRecords.front().colCOMMENT, session.journal()[0].colCOMMENT);
  EXPECT_EQ(byRecords.size(), 1U);
}

TEST_F(RecordRun, OnlyFilesReadWholeAreBoundInSize) {
  // The persons file has 258 bytes and passes under this limit. The main file has 204 bytes
  // without records and each kRecords adds 66, so two of them make 336 and exceed it.
  session.wholeReadLimit = 300;
  const std::string oversized =
      "Не удалось прочитать файл " + kArchive + ".xml: файл больше 300 байт";
  struct BoundCase {
    std::string records;
    std::string version;
    std::string road;
  };
  // The same oversized file passes by records and is refused when it has to be read whole. The
  // road shows how far the run got: the 3.0 file is refused after the licences are loaded, the one
  // with a second account already after the persons file.
  const BoundCase cases[] = {
      {kRecords + kRecords, "3.2", "records:4"},
      {kRecords + kRecords, "3.0", "licences:090001"},
      {kRecords + kRecords + "<SCHET/>", "3.2", "L:LM010001T09001_240101"},
  };
  for (const auto& c : cases) {
    read.clear();
    EXPECT_EQ(run(c.records, c.version), c.road);
    const bool refused = c.road != "records:4";
    ASSERT_EQ(session.journal().size(), refused ? 1U : 0U) << c.version << c.records;
    if (refused) {
      EXPECT_EQ(session.journal()[0].colOSHIB, "901");
      EXPECT_EQ(session.journal()[0].colCOMMENT, oversized);
    }
  }
}

TEST_F(CheckRun, AStaffFileAboveTheWholeReadBoundIsReportedUnreadable) {
  // The staff file has 258 bytes and is the first to be read, so the run ends on it with no reader
  // called.
  session.wholeReadLimit = 100;
  const std::string staff = "VM010001T09001_240101";
  session.BeginCheck(archive(
      {{kArchive + ".xml", mainXml(kArchive)}, {staff + ".xml", personsXml(staff, kArchive)}}));
  EXPECT_TRUE(read.empty());
  ASSERT_EQ(codes(), std::vector<std::string>{"901"});
  EXPECT_EQ(session.journal()[0].colCOMMENT,
            "Не удалось прочитать файл " + staff + ".xml: файл больше 100 байт");
}

TEST_F(RecordRun, FindingsOfRecordsFoundVoidAreDroppedAndTheWholeDocumentIsChecked) {
  voidRecords = true;
  // The records are tried first and found void, then the whole document is checked in the same
  // run. The empty journal shows that the row written on the first road is gone.
  EXPECT_EQ(run(kRecords), "main:" + kArchive);
  EXPECT_TRUE(session.journal().empty());
  EXPECT_EQ(read[read.size() - 2], "records:2");
}

}  // namespace
}  // namespace flk::shell
