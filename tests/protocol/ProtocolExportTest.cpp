/*
 * Runs exportProtocol and saveJournal against real files in temporary folders and reads back what
 * they leave there. The export tests put a registry file in inbox, ask for a target that is either
 * in elsewhere or the registry itself, and check the returned result together with the folders.
 * The save tests add a CheckSession on top of the same folders and also check the session state
 * that a save changes. A protocol archive lands beside the registry even when the target names
 * another folder, so an untouched elsewhere folder is part of several checks.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include "ProtocolTestSupport.h"
#include "TestFolders.h"
#include "protocol/JournalSave.h"
#include "protocol/ProtocolExport.h"
#include "shell/CheckSession.h"
#include "shell/RecordingHost.h"

namespace flk::protocol {
namespace {

namespace fs = std::filesystem;
using Kind = ProtocolExportResult::Kind;

// Names and contents of the entries of a zip archive.
std::vector<flk::test::ZipEntry> zipEntries(const fs::path& archive) {
  int error = 0;
  zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
  // An archive that cannot be opened gives an empty list, so the caller's size check or at(0)
  // fails the test instead of a null handle being read.
  if (zip == nullptr) {
    return {};
  }
  std::vector<flk::test::ZipEntry> entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(zip, i, 0, &stat);
    // The string is given the entry's uncompressed size first, because zip_fread writes straight
    // into its buffer.
    std::string content(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(zip, i, 0);
    zip_fread(file, content.data(), content.size());
    zip_fclose(file);
    entries.emplace_back(stat.name, content);
  }
  zip_close(zip);
  return entries;
}

std::vector<fs::path> folderContent(const fs::path& folder) {
  std::vector<fs::path> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename());
  }
  // The order of directory_iterator is unspecified, so the names are sorted before they are
  // compared with a literal list.
  std::sort(names.begin(), names.end());
  return names;
}

class ProtocolExportTest : public ::testing::Test {
 protected:
  // The content is a plain marker text, not a zip. Tests read it back after the export to prove
  // that the registry was not overwritten.
  fs::path registry(const std::string& name) {
    const fs::path path = inbox / name;
    flk::test::writeFile(path, "registry archive");
    return path;
  }

  flk::test::TempFolder inbox;
  flk::test::TempFolder elsewhere;
  base::ErrorJournal journal = test::sampleJournal();
};

TEST_F(ProtocolExportTest, OmsTargetWritesTheProtocolArchiveBesideTheRegistry) {
  const fs::path archive = registry("HM010001T09001_240101.OMS");
  const auto result =
      exportProtocol(journal, "HM010001T09001_240101", elsewhere / "report.OMS", archive);
  ASSERT_EQ(result.kind, Kind::ProtocolArchive);
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.path, inbox / "FM010001T09001_240101.OMS");
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));

  const auto entries = zipEntries(result.path);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].first, "FM010001T09001_240101.XML");
  const auto loaded = xml::loadDocumentFromText(entries[0].second);
  ASSERT_TRUE(loaded.document);
  const xml::Node root = xml::rootElement(*loaded.document);
  EXPECT_EQ(xml::readString(root, "FNAME"), "FM010001T09001_240101");
  // The count grows with the journal: sampleJournal has four rows, so six containers are expected
  // under the root.
  EXPECT_EQ(xml::containerCount(root), 2 + journal.size());
  EXPECT_EQ(flk::test::readFile(archive), "registry archive");
}

TEST_F(ProtocolExportTest, ProtocolNamedLikeTheRegistryKeepsTheRegistryArchive) {
  const fs::path archive = registry("DPM010001T09001_240101.OMS");
  // The target and the registry are the same path here. The protocol name of a DPM registry equals
  // the registry name, so without the _FLK suffix the export would replace its own source. The
  // suffix belongs to the archive's file name only; the XML entry inside keeps the plain protocol
  // name.
  const auto result = exportProtocol(journal, "DPM010001T09001_240101", archive, archive);
  ASSERT_EQ(result.kind, Kind::ProtocolArchive);
  EXPECT_EQ(result.path, inbox / "DPM010001T09001_240101_FLK.OMS");
  EXPECT_EQ(flk::test::readFile(archive), "registry archive");
  EXPECT_EQ(zipEntries(result.path).at(0).first, "DPM010001T09001_240101.XML");
}

TEST_F(ProtocolExportTest, ZipRegistryAsTargetGetsAProtocolArchiveInstead) {
  const fs::path archive = registry("HM010001T09001_240101.ZIP");
  // A .ZIP target also selects the archive form, and the result is still named .OMS.
  const auto result = exportProtocol(journal, "HM010001T09001_240101", archive, archive);
  ASSERT_EQ(result.kind, Kind::ProtocolArchive);
  EXPECT_EQ(result.path, inbox / "FM010001T09001_240101.OMS");
  EXPECT_EQ(flk::test::readFile(archive), "registry archive");
}

TEST_F(ProtocolExportTest, OtherTargetsReceiveThePlainDocument) {
  const fs::path archive = registry("HM010001T09001_240101.OMS");
  const auto result =
      exportProtocol(journal, "HM010001T09001_240101", elsewhere / "p.xml.XML", archive);
  ASSERT_EQ(result.kind, Kind::PlainXml);
  const auto loaded = xml::loadDocument(elsewhere / "p.xml.XML");
  ASSERT_TRUE(loaded.document);
  EXPECT_EQ(xml::readString(xml::rootElement(*loaded.document), "FNAME_I"),
            "HM010001T09001_240101");
  // The plain document goes exactly where it was asked for, so the registry must remain the sole
  // file in its own folder.
  EXPECT_EQ(folderContent(inbox.path()), std::vector<fs::path>{"HM010001T09001_240101.OMS"});
}

// What the receiver gets, as a plain file or as the archive's entry, opens with one declaration.
TEST_F(ProtocolExportTest, EveryWrittenProtocolCarriesOneDeclaration) {
  const fs::path archive = registry("HM010001T09001_240101.OMS");
  const std::pair<const char*, Kind> cases[] = {{"p.xml.XML", Kind::PlainXml},
                                                {"report.OMS", Kind::ProtocolArchive}};
  for (const auto& [target, kind] : cases) {
    const auto result =
        exportProtocol(journal, "HM010001T09001_240101", elsewhere / target, archive);
    ASSERT_EQ(result.kind, kind) << target;
    ASSERT_EQ(result.error, "") << target;
    // A plain result is read directly, while an archive result is unpacked first, so the same
    // check sees the XML bytes in both cases.
    const std::string bytes = kind == Kind::PlainXml ? flk::test::readFile(result.path)
                                                     : zipEntries(result.path).at(0).second;
    EXPECT_TRUE(test::startsWithTheOnlyDeclaration(bytes)) << target << "\n" << bytes;
  }
}

TEST_F(ProtocolExportTest, NothingBeforeARegistryWasChecked) {
  const fs::path archive = registry("HM010001T09001_240101.OMS");
  // An empty archive name means that no check has run. Although the target and the registry path
  // are usable, neither folder may gain a file.
  const auto result = exportProtocol(journal, "", elsewhere / "report.OMS", archive);
  EXPECT_EQ(result.kind, Kind::Nothing);
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));
  EXPECT_EQ(folderContent(inbox.path()), std::vector<fs::path>{"HM010001T09001_240101.OMS"});
}

class SaveCommandTest : public ProtocolExportTest {
 protected:
  // Puts the session in the state it has after a check: a registry name from which the protocol
  // name is derived, and one journal row to save.
  SaveCommandTest() {
    session.state().archiveName = "HM010001T09001_240101";
    session.writeLog("Недопустимое имя файла", base::JournalCode::BadFileName);
  }

  flk::test::TempFolder program;
  shell::RecordingHost host;
  // Members are initialised in declaration order, so host and program have to stay above the
  // session that is built from them.
  shell::CheckSession session{host, program.path(), false};
};

TEST_F(SaveCommandTest, ProtocolArchiveBecomesTheLastProtocol) {
  const fs::path archive = registry("HM010001T09001_240101.OMS");
  // The chosen name has no extension. The default filter decides on the archive form, and the
  // written path is then the one beside the registry, not the chosen one.
  const auto written =
      saveJournal(session, (elsewhere / "report").string(), kJournalSaveDefaultFilter, archive);
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, inbox / "FM010001T09001_240101.OMS");
  EXPECT_EQ(session.state().protFlk, written->string());
  EXPECT_EQ(host.status.back(), "2|Журнал сохранен в:" + written->string());
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

TEST_F(SaveCommandTest, EachFilterAppendsItsExtensionAlways) {
  const fs::path archive = registry("HM010001T09001_240101.OMS");
  const std::pair<std::size_t, const char*> cases[] = {
      {0, "j.txt.txt"}, {1, "j.xml.XML"}, {2, "j.xls.xls"}};
  for (const auto& [filter, expected] : cases) {
    // replace_extension() strips the last extension only: "j.txt.txt" becomes the chosen name
    // "j.txt". The save must append ".txt" again although the name already ends in it, which gives
    // back "j.txt.txt".
    const std::string chosen = (elsewhere / expected).replace_extension().string();
    const auto written = saveJournal(session, chosen, filter, archive);
    ASSERT_TRUE(written) << expected;
    EXPECT_EQ(*written, elsewhere / expected);
    EXPECT_TRUE(fs::exists(elsewhere / expected)) << expected;
  }
  // Cells are separated by tabs. The row has no place in a file, so seven empty cells lie between
  // its number 1 and its code 9008.
  EXPECT_EQ(flk::test::readFile(elsewhere / "j.txt.txt"),
            "1\t\t\t\t\t\t\t\t9008\tНедопустимое имя файла\n");
  // None of the three filters above may set the last protocol; in the archive test the same field
  // receives the written path.
  EXPECT_EQ(session.state().protFlk, "");
}

}  // namespace
}  // namespace flk::protocol
