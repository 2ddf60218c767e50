#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "StartupFixture.h"
#include "nsi/DerivedBooks.h"
#include "nsi/ReferenceData.h"
#include "nsi/WireReferenceData.h"
#include "platform/DateTime.h"
#include "shell/CheckSession.h"
#include "shell/RecordingHost.h"

namespace flk::nsi {
namespace {

using platform::encodeDate;
using test::NsiFixture;

struct RecordingUi {
  std::vector<std::string> messages;
  std::vector<std::string> labels;
  ReferenceLoadUi ui(bool window) {
    ReferenceLoadUi result;
    result.showMessage = [this](std::string_view caption, std::string_view text) {
      messages.push_back(std::string(caption) + "|" + std::string(text));
    };
    if (window) {
      result.progress = [this](std::string_view label, int, int) { labels.emplace_back(label); };
    }
    return result;
  }
};

std::string missingReferencesMessage(const NsiFixture& nsi) {
  return "Отсутствуют справочники.|В папке " + nsi.nsi().string() +
         " отсутсвуют необходимые справочники";
}

class ReferenceDataStartup : public ::testing::Test {
 protected:
  ReferenceDataStartup() {
    test::writeStartupSet(nsi);
    loaded = data.LoadReferenceData(nsi.nsi(), recorder.ui(true));
  }

  NsiFixture nsi;
  RecordingUi recorder;
  ReferenceData data;
  bool loaded = false;
};

TEST_F(ReferenceDataStartup, LoadsTablesAndBooks) {
  ASSERT_TRUE(loaded);
  ASSERT_NE(data.nsiPak(), nullptr);
  for (const char* name :
       {"tblF003", "tblV004_D", "tblV005", "tblM001", "tblN007", "tblN008", "tblN009", "tblN010",
        "tblN011", "tblN012", "tblV009", "tblF010", "tblK006"}) {
    EXPECT_NE(data.NSInm(name), nullptr) << name;
  }
  EXPECT_EQ(data.NSInm("tblV010"), nullptr);
  EXPECT_EQ(data.NSInm("tblV012"), nullptr);
  EXPECT_EQ(data.NSInm("tblV009")->find("IDRMP", "101")->text("RMPNAME"), "Выздоровление");
  EXPECT_TRUE(data.NSInm("tblF010")->findRow("KOD_OKATO", "46000"));
  EXPECT_EQ(data.NSInm("tblV005")->rowCount(), 0u);
  EXPECT_EQ(data.database().query("select * from tblv009").rowCount(), 1u);
  EXPECT_EQ(data.database().query("select * from K008_MO_BRANCHES").rowCount(), 12u);
  EXPECT_TRUE(data.nsiPak()->isCodeInNsi("V009", "101"));
}

TEST_F(ReferenceDataStartup, MissingGeneralFilesAreReportedAndLoadingGoesOn) {
  const std::string folder = nsi.nsi().string() + "/";
  EXPECT_EQ(recorder.messages,
            (std::vector<std::string>{"Ошибка|Не найден файл по маске:" + folder + "V004_D-*.xml",
                                      "Ошибка|Не найден файл по маске:" + folder + "V005-*.xml"}));
}

TEST_F(ReferenceDataStartup, ProgressShowsTablesThenBooks) {
  ASSERT_GE(recorder.labels.size(), 11u + 65u);
  EXPECT_EQ(recorder.labels[0], "K008/V003");
  EXPECT_EQ(recorder.labels[1], "F003");
  EXPECT_EQ(recorder.labels[2], "V004_D");
  EXPECT_EQ(recorder.labels[10], "N012");
  EXPECT_EQ(recorder.labels[11], "NULL");
  EXPECT_EQ(recorder.labels.back(), "");
}

TEST_F(ReferenceDataStartup, DerivedBooksPairPrefixesWithDiagnoses) {
  TNsiPak& pak = *data.nsiPak();
  pak.SetDateCheck(encodeDate(2024, 1, 1));
  for (const char* key :
       {"1,C50,N009", "1,C50.1,N009", "1,C50.9,N009", "1,c50.7,N009", "4,C50.1,N012"}) {
    EXPECT_TRUE(pak.isCodeInNsi("T023", key)) << key;
  }
  for (const char* key : {"1,C51,N009", "9,C51,N009", "4,C50,N012"}) {
    EXPECT_FALSE(pak.isCodeInNsi("T023", key)) << key;
  }
  EXPECT_EQ(pak.book("T023")->size(), 5u);
  pak.SetDateCheck(encodeDate(2018, 8, 31));
  EXPECT_FALSE(pak.isCodeInNsi("T023", "1,C50,N009"));

  pak.SetDateCheck(encodeDate(2024, 1, 1));
  EXPECT_TRUE(pak.isCodeInNsi("T024", "40,4,N010"));
  EXPECT_TRUE(pak.isCodeInNsi("T024", "10,1,N007"));
  EXPECT_FALSE(pak.isCodeInNsi("T024", "11,3,N007"));
  pak.SetDateCheck(encodeDate(2031, 1, 1));
  EXPECT_FALSE(pak.isCodeInNsi("T024", "40,4,N010"));
  EXPECT_EQ(queryT024(data.database()).fields()[0].name, "CODEST");
}

TEST_F(ReferenceDataStartup, ReloadK008FollowsTheOrganisation) {
  data.ReloadK008("010001");
  EXPECT_TRUE(data.nsiPak()->isCodeInNsi("K008", "010001,97,3,"));
  data.ReloadK008("010002");
  EXPECT_FALSE(data.nsiPak()->isCodeInNsi("K008", "010001,97,3,"));
  EXPECT_TRUE(data.nsiPak()->isCodeInNsi("K008", "010002,55,1,12"));
}

TEST_F(ReferenceDataStartup, WithoutTheFundsCheckListsThereIsNothingToDescribe) {
  EXPECT_TRUE(data.federalChecks().empty());
  EXPECT_EQ(data.NSInm("tblQ015"), nullptr);
  EXPECT_EQ(data.NSInm("tblQ016"), nullptr);
}

void copyCheckLists(const NsiFixture& nsi) {
  for (const char* file : {"Q015.xml", "Q016.xml"}) {
    std::filesystem::copy_file(std::filesystem::path(FLK_FEDERAL_DATA) / file, nsi.nsi() / file);
  }
}

// The lists keep their own header versions (Q016 is 1.9): they load without a message.
TEST(ReferenceDataCheckLists, ListsBesideTheBooksAreReadAsTablesWithoutMessages) {
  NsiFixture nsi;
  test::writeStartupSet(nsi);
  RecordingUi without;
  ReferenceData plain;
  ASSERT_TRUE(plain.LoadReferenceData(nsi.nsi(), without.ui(false)));
  copyCheckLists(nsi);
  RecordingUi with;
  ReferenceData data;
  ASSERT_TRUE(data.LoadReferenceData(nsi.nsi(), with.ui(false)));
  EXPECT_EQ(with.messages, without.messages);
  EXPECT_EQ(data.federalChecks().checks().size(), 800u + 314u);
  ASSERT_NE(data.NSInm("tblQ016"), nullptr);
  EXPECT_EQ(data.NSInm("tblQ016")->rowCount(), 314u);
}

TEST(ReferenceDataWithoutFiles, TablesAndBooksCanBeGivenDirectly) {
  ReferenceData data;
  MemTable results("tblV009");
  results.addField("IDRMP", FieldType::Text);
  results.setText(results.appendRow(), "IDRMP", "101");
  data.addTable(std::move(results));
  data.setNsiPak(std::make_unique<TNsiPak>());
  EXPECT_TRUE(data.NSInm("tblV009")->findRow("IDRMP", "101"));
  EXPECT_EQ(data.database().query("select IDRMP from tblV009").rowCount(), 1u);
  data.ReloadK008("010001");
  EXPECT_FALSE(data.nsiPak()->isCodeInNsi("K008", "010001,97,3,"));
}

TEST(ReferenceDataFailure, MissingRequiredReferencesEndTheProgram) {
  struct Case {
    const char* what;
    void (*spoil)(const NsiFixture&);
  };
  const Case cases[] = {
      {"no nsi folder", [](const NsiFixture& nsi) { std::filesystem::remove_all(nsi.nsi()); }},
      {"no licence file",
       [](const NsiFixture& nsi) { std::filesystem::remove(nsi.nsi() / "K008-2024.xml"); }},
      {"no units file",
       [](const NsiFixture& nsi) { std::filesystem::remove(nsi.nsi() / "F003-1.xml"); }},
      {"no diagnosis tree",
       [](const NsiFixture& nsi) { std::filesystem::remove(nsi.nsi() / "M001-tree.xml"); }},
      {"broken general table", [](const NsiFixture& nsi) { nsi.write("N007-1.xml", "<a><b>"); }},
  };
  for (const Case& c : cases) {
    NsiFixture nsi;
    test::writeStartupSet(nsi);
    c.spoil(nsi);
    RecordingUi recorder;
    ReferenceData data;
    EXPECT_FALSE(data.LoadReferenceData(nsi.nsi(), recorder.ui(false))) << c.what;
    ASSERT_FALSE(recorder.messages.empty()) << c.what;
    EXPECT_EQ(recorder.messages.back(), missingReferencesMessage(nsi)) << c.what;
    EXPECT_EQ(data.nsiPak(), nullptr) << c.what;
  }
}

TEST(ReferenceDataFailure, BookFileThatIsThereButUnreadableEndsTheProgram) {
  struct Case {
    const char* what;
    const char* file;
    std::string content;
  };
  const Case cases[] = {
      {"empty", "V009.xml", ""},
      {"cut short", "V009.xml", "<packet><zglv><version>1.0</version></zglv><zap><IDRMP>1"},
      {"no root element", "V009.xml", "<?xml version=\"1.0\"?>"},
      {"cut short, read into a table too", "V010-76_2014_07_25_07_16.XML", "<packet><zap>"},
  };
  for (const Case& c : cases) {
    NsiFixture nsi;
    test::writeStartupSet(nsi);
    flk::test::writeFile(nsi.nsi() / c.file, c.content);
    RecordingUi recorder;
    ReferenceData data;
    EXPECT_FALSE(data.LoadReferenceData(nsi.nsi(), recorder.ui(false))) << c.what;
    ASSERT_FALSE(recorder.messages.empty()) << c.what;
    EXPECT_NE(recorder.messages.back().find((nsi.nsi() / c.file).string()), std::string::npos)
        << c.what << ": " << recorder.messages.back();
    EXPECT_EQ(data.nsiPak(), nullptr) << c.what;
  }
}

TEST(WireReferenceData, StartUpLoadsAndReadingReloadsLicences) {
  NsiFixture nsi;
  test::writeStartupSet(nsi);
  shell::RecordingHost host;
  shell::CheckSession session(host, nsi.program(), true);
  ReferenceData data;
  wireReferenceData(session, data);
  ASSERT_TRUE(session.FormCreate());
  EXPECT_EQ(host.console.front(), "Загрузка справочников");
  EXPECT_EQ(host.lastMaximum, 0);
  ASSERT_TRUE(session.roads.reloadLicences);
  session.roads.reloadLicences(session, "010001");
  EXPECT_TRUE(data.nsiPak()->isCodeInNsi("K008", "010001,7,2,12"));
}

TEST(WireReferenceData, CheckListsLetTheExportsDescribeCodes) {
  for (const bool lists : {false, true}) {
    NsiFixture nsi;
    test::writeStartupSet(nsi);
    if (lists) {
      copyCheckLists(nsi);
    }
    shell::RecordingHost host;
    shell::CheckSession session(host, nsi.program(), true);
    ReferenceData data;
    wireReferenceData(session, data);
    ASSERT_TRUE(session.FormCreate());
    ASSERT_EQ(static_cast<bool>(session.protocols.describeCheck), lists);
    if (lists) {
      EXPECT_EQ(session.protocols.describeCheck("006F.00.0010"),
                "элемент ZL_LIST/ZGLV/DATA; Значение поля не должно быть больше текущей даты "
                "обработки файла.");
      EXPECT_EQ(session.protocols.describeCheck("904"), "");
    }
  }
}

TEST(WireReferenceData, MissingReferencesStopTheStartUp) {
  NsiFixture nsi;
  std::filesystem::remove_all(nsi.nsi());
  shell::RecordingHost host;
  shell::CheckSession session(host, nsi.program(), false);
  ReferenceData data;
  wireReferenceData(session, data);
  EXPECT_FALSE(session.FormCreate());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], missingReferencesMessage(nsi));
}

}  // namespace
}  // namespace flk::nsi
