/*
 * Loads a complete set of reference files through LoadReferenceData and checks the tables, the
 * books, the derived books and what the user is told. The later groups take files away or spoil
 * them, and tell a refusal to start, which leaves no TNsiPak, from an optional book's notice,
 * after which loading goes on. The last group reaches the same loading through a CheckSession:
 * wireReferenceData has to run first, because FormCreate is what sets the loading off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "StartupFixture.h"
#include "nsi/DerivedBooks.h"
#include "nsi/OptionalBooks.h"
#include "nsi/ReferenceData.h"
#include "nsi/WireReferenceData.h"
#include "platform/DateTime.h"
#include "platform/FileSearch.h"
#include "shell/CheckSession.h"
#include "shell/RecordingHost.h"

namespace flk::nsi {
namespace {

using platform::encodeDate;
using test::NsiFixture;

// Keeps everything the loader says, for comparison afterwards. The callbacks capture this, so the
// recorder must stay where it is and outlive the ReferenceLoadUi it hands out. Without a window
// the progress callback is left empty, and the loader has to cope with that.
struct RecordingUi {
  std::vector<std::string> messages;
  std::vector<std::string> labels;
  std::vector<std::string> notices;
  ReferenceLoadUi ui(bool window) {
    ReferenceLoadUi result;
    result.showMessage = [this](std::string_view caption, std::string_view text) {
      messages.push_back(std::string(caption) + "|" + std::string(text));
    };
    if (window) {
      result.progress = [this](std::string_view label, int, int) { labels.emplace_back(label); };
    }
    result.notice = [this](std::string_view text) { notices.emplace_back(text); };
    return result;
  }
};

// Joins caption and text with "|" as RecordingUi does. The tests compare the result exactly, so
// its wording has to stay the same as the program's message.
std::string missingReferencesMessage(const NsiFixture& nsi) {
  return "Отсутствуют справочники.|В папке " + nsi.nsi().string() +
         " отсутсвуют необходимые справочники";
}

class ReferenceDataStartup : public ::testing::Test {
 protected:
  // The load runs in the constructor body, after all the members exist. Its result is kept in
  // loaded because a constructor cannot use ASSERT_TRUE.
  ReferenceDataStartup() {
    test::writeStartupSet(nsi);
    loaded = data.LoadReferenceData(nsi.program(), recorder.ui(true));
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
        "tblN011", "tblN012", "tblV009", "tblV010", "tblV012", "tblF010", "tblK006"}) {
    ASSERT_NE(data.NSInm(name), nullptr) << name;
    EXPECT_GT(data.NSInm(name)->rowCount(), 0u) << name;
  }
  EXPECT_EQ(data.NSInm("tblV009")->find("IDRMP", "101")->text("RMPNAME"), "Выздоровление");
  EXPECT_TRUE(data.NSInm("tblF010")->findRow("KOD_OKATO", "46000"));
  // The table was added as tblV009, so this query also shows that table names are matched without
  // regard to case.
  EXPECT_EQ(data.database().query("select * from tblv009").rowCount(), 1u);
  EXPECT_EQ(data.database().query("select * from K008_MO_BRANCHES").rowCount(), 12u);
  EXPECT_TRUE(data.nsiPak()->isCodeInNsi("V009", "101"));
  EXPECT_TRUE(data.nsiPak()->isCodeInNsi("N007", "1"));
}

TEST_F(ReferenceDataStartup, AFullSetLoadsWithoutAMessage) {
  EXPECT_EQ(recorder.messages, std::vector<std::string>{});
}

TEST_F(ReferenceDataStartup, ProgressShowsTablesThenBooks) {
  // Labels 0 to 10 belong to the eleven table steps, the first covering K008 and V003 together.
  // The books follow from label 11, and an empty label closes the run.
  ASSERT_GE(recorder.labels.size(), 11u + 65u);
  EXPECT_EQ(recorder.labels[0], "K008/V003");
  EXPECT_EQ(recorder.labels[1], "F003");
  EXPECT_EQ(recorder.labels[2], "V004_D");
  EXPECT_EQ(recorder.labels[10], "N012");
  EXPECT_EQ(recorder.labels[11], "NULL");
  EXPECT_EQ(recorder.labels.back(), "");
}

// T023 pairs a prefix from N009 or N012 with the diagnoses of M001 that begin with it. The N009
// row for C50 with ID_Mrf 1 gives C50, C50.1, C50.9 and c50.7, whatever the letter case, and the
// N012 row for C50.1 gives one more, five in all. The C51 row carries ID_Mrf 9, which N007 does
// not list, and yields no key.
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
  // One day before the DATEBEG 01.09.2018 of the C50 row, so the key exists but is not yet valid.
  pak.SetDateCheck(encodeDate(2018, 8, 31));
  EXPECT_FALSE(pak.isCodeInNsi("T023", "1,C50,N009"));

  pak.SetDateCheck(encodeDate(2024, 1, 1));
  // T024 joins N008 to N007 and N011 to N010. The N011 row with ID_R_I 40 and ID_Igh 4 becomes
  // "40,4,N010", while the N008 row 11 points to ID_Mrf 3, which N007 lacks, and gives nothing.
  EXPECT_TRUE(pak.isCodeInNsi("T024", "40,4,N010"));
  EXPECT_TRUE(pak.isCodeInNsi("T024", "10,1,N007"));
  EXPECT_FALSE(pak.isCodeInNsi("T024", "11,3,N007"));
  // The N011 row has no dates of its own; the period comes from the N010 row, which ends on
  // 31.12.2030.
  pak.SetDateCheck(encodeDate(2031, 1, 1));
  EXPECT_FALSE(pak.isCodeInNsi("T024", "40,4,N010"));
  EXPECT_EQ(queryT024(data.database()).fields()[0].name, "CODEST");
}

// Each reload replaces the K008 book instead of adding to it, so the keys of the previous
// organisation must disappear. An empty last part still keeps its comma, as in "010001,97,3,".
TEST_F(ReferenceDataStartup, ReloadK008FollowsTheOrganisation) {
  data.ReloadK008("010001");
  EXPECT_TRUE(data.nsiPak()->isCodeInNsi("K008", "010001,97,3,"));
  data.ReloadK008("010002");
  EXPECT_FALSE(data.nsiPak()->isCodeInNsi("K008", "010001,97,3,"));
  EXPECT_TRUE(data.nsiPak()->isCodeInNsi("K008", "010002,55,1,12"));
}

TEST_F(ReferenceDataStartup, WithoutTheFundsCheckListsThereIsNothingToDescribe) {
  EXPECT_TRUE(data.federalChecks().empty());
  // A table that was not loaded is a null pointer, not an empty table, so callers have to test for
  // it.
  EXPECT_EQ(data.NSInm("tblQ015"), nullptr);
  EXPECT_EQ(data.NSInm("tblQ016"), nullptr);
}

// copy_file without options fails when the target exists, so this can run once per folder, and
// only while the set itself holds neither list.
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
  // The load without the lists gives the messages to compare with, so it has to run before the
  // files are copied in.
  ASSERT_TRUE(plain.LoadReferenceData(nsi.program(), without.ui(false)));
  copyCheckLists(nsi);
  RecordingUi with;
  ReferenceData data;
  ASSERT_TRUE(data.LoadReferenceData(nsi.program(), with.ui(false)));
  EXPECT_EQ(with.messages, without.messages);
  // The descriptions come from both lists, 800 from Q015 and 314 from Q016, and Q016 also stays
  // available as a table of 314 rows.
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
  // With no licence data loaded, the reload must still leave a K008 book behind, an empty one:
  // isCodeInNsi throws NsiNotInitialised for a book that is absent, and here it has to answer
  // false.
  data.ReloadK008("010001");
  EXPECT_FALSE(data.nsiPak()->isCodeInNsi("K008", "010001,97,3,"));
}

// The files a refusal names after the caption of the kind ("Не найдены файлы: "), in its order.
std::vector<std::string> namedFiles(const std::string& message, const std::string& caption) {
  std::vector<std::string> names;
  // The caption counts only at the beginning of a line. A message without it gives an empty list,
  // which is how the tests check that a kind was not reported.
  const auto start = message.find("\n" + caption);
  if (start == std::string::npos) {
    return names;
  }
  // When the caption is on the last line, find returns npos and the length becomes huge; substr
  // then cuts it to the end of the message.
  const std::string line = message.substr(
      start + 1 + caption.size(), message.find('\n', start + 1) - (start + 1 + caption.size()));
  // For "a, b" the first name ends at 1 and the search resumes at 3; the second ends at the line's
  // size 4, which moves from to 6 and stops the loop. A caption with nothing after it gives one
  // empty name, not an empty list.
  for (std::size_t from = 0; from <= line.size();) {
    const auto comma = std::min(line.find(", ", from), line.size());
    names.push_back(line.substr(from, comma - from));
    from = comma + 2;
  }
  return names;
}

const std::string kMissingFiles = "Не найдены файлы: ";
const std::string kEntrylessFiles = "Файлы без записей: ";

// What a start-up over the spoilt set says last; the set must not start.
std::string refusal(const NsiFixture& nsi) {
  RecordingUi recorder;
  ReferenceData data;
  // EXPECT is used because the ASSERT macros return without a value and do not compile in a
  // function that returns a string.
  EXPECT_FALSE(data.LoadReferenceData(nsi.program(), recorder.ui(false)));
  EXPECT_EQ(data.nsiPak(), nullptr);
  // Other messages may come before the refusal, so only the last one is taken; an empty string
  // means that nothing was said.
  return recorder.messages.empty() ? std::string() : recorder.messages.back();
}

// The names come in the loader's order, not in the order of removal: the last case removes
// V009.XML first, yet K008*.xml leads the list. A missing F003 file is named twice, once by its
// mask and once by its full name.
TEST(ReferenceDataFailure, MissingRequiredReferencesAreAllNamedAtOnce) {
  struct Case {
    const char* what;
    std::vector<std::string> removed;
    std::vector<std::string> named;
  };
  const Case cases[] = {
      {"no licence file", {"K008-2024.xml"}, {"K008*.xml"}},
      {"no units file",
       {"F003-98754_2018_07_25_07_15.XML"},
       {"F003-*.xml", "F003-98754_2018_07_25_07_15.XML"}},
      {"no diagnosis tree", {"M001-tree.xml"}, {"M001*.xml"}},
      {"several books, a licence file and a regional book",
       {"V009.XML", "MKB.XML", "T017.xml", "V021.xml", "K008-2024.xml"},
       {"K008*.xml", "V009.XML", "V021.xml", "MKB.XML", "T017*.xml"}},
  };
  for (const Case& c : cases) {
    NsiFixture nsi;
    test::writeStartupSet(nsi);
    for (const std::string& file : c.removed) {
      // Insists that the file was there, since removing nothing would leave the set complete and
      // the case would prove nothing.
      ASSERT_TRUE(std::filesystem::remove(nsi.nsi() / file)) << file;
    }
    const std::string message = refusal(nsi);
    EXPECT_TRUE(message.starts_with(missingReferencesMessage(nsi) + "\n")) << c.what << message;
    EXPECT_EQ(namedFiles(message, kMissingFiles), c.named) << c.what;
    EXPECT_EQ(namedFiles(message, kEntrylessFiles), std::vector<std::string>{}) << c.what;
  }
}

// Neither a missing folder nor a table file that does not parse adds a list of files: the message
// has to equal the bare folder text, with no further line.
TEST(ReferenceDataFailure, NoFolderOrABrokenTableEndsTheProgramNamingTheFolder) {
  NsiFixture withoutFolder;
  std::filesystem::remove_all(withoutFolder.nsi());
  EXPECT_EQ(refusal(withoutFolder), missingReferencesMessage(withoutFolder));

  NsiFixture broken;
  test::writeStartupSet(broken);
  broken.write("N007.xml", "<a><b>");
  EXPECT_EQ(refusal(broken), missingReferencesMessage(broken));
}

// Each file of a full set, taken away or left with its header alone, stops the start-up, which
// names it: no book may go silently empty.
TEST(ReferenceDataFailure, EveryFileOfTheSetIsRequiredWithEntries) {
  NsiFixture nsi;
  test::writeStartupSet(nsi);
  const auto files = platform::findFiles(nsi.nsi(), "*");
  // Guards the loop below, which would pass without checking anything if the search found no
  // files.
  ASSERT_GT(files.size(), 70u);
  const std::filesystem::path aside = nsi.program() / "aside";
  for (const auto& file : files) {
    const std::string name = file.filename().string();
    std::filesystem::rename(file, aside);
    const auto missing = namedFiles(refusal(nsi), kMissingFiles);
    // The refusal may name a mask such as K008*.xml instead of the file, so each entry is matched
    // as a mask against the name. A file without entries is named exactly, and a plain find is
    // enough further down.
    EXPECT_TRUE(std::any_of(
        missing.begin(), missing.end(),
        [&name](const std::string& named) { return platform::matchesMask(name, named); }))
        << name << " is not named among " << testing::PrintToString(missing);

    nsi.write(name, "<packet><zglv><version>1.0</version><date>01.01.2024</date></zglv></packet>");
    const auto entryless = namedFiles(refusal(nsi), kEntrylessFiles);
    EXPECT_NE(std::find(entryless.begin(), entryless.end(), name), entryless.end())
        << name << " is not named among " << testing::PrintToString(entryless);
    // Puts the real file back over the header-only one, so the next turn again spoils a single
    // file. The checks above are EXPECTs so that a failure does not skip this step.
    std::filesystem::rename(aside, file);
  }
}

// Runs once with no optional book and once with T004, Q015 and Q016 in place. Each absent book
// must be announced by exactly one notice and no message, so the second run has three notices
// fewer.
TEST(ReferenceDataOptionalBooks, AMissingOneIsSaidOnceAndStartUpGoesOn) {
  for (const bool present : {false, true}) {
    NsiFixture nsi;
    test::writeStartupSet(nsi);
    if (present) {
      copyCheckLists(nsi);
      nsi.write("T004.xml", R"(<packet><ZGLV><VERSION>1.0</VERSION></ZGLV>
          <zap><VID>ДВ1</VID><CODE_USL>D01.001</CODE_USL></zap></packet>)");
    }
    RecordingUi recorder;
    ReferenceData data;
    ASSERT_TRUE(data.LoadReferenceData(nsi.program(), recorder.ui(false)));
    EXPECT_EQ(recorder.messages, std::vector<std::string>{});
    for (const OptionalBook& book : optionalBooks()) {
      const bool there = present && (book.book == "T004" || book.book.starts_with('Q'));
      // The " (" closes the book's name, so that a longer name with the same beginning is not
      // counted.
      const std::string said = "Справочник " + std::string(book.book) + " (";
      const auto times =
          std::count_if(recorder.notices.begin(), recorder.notices.end(),
                        [&said](const std::string& notice) { return notice.starts_with(said); });
      EXPECT_EQ(times, there ? 0 : 1) << book.book;
    }
    ASSERT_EQ(recorder.notices.size(), optionalBooks().size() - (present ? 3 : 0));
    // Notices follow the order of optionalBooks: T004 comes first, and once its file is there T005
    // moves to the front.
    EXPECT_EQ(recorder.notices.front(),
              present ? "Справочник T005 (T005*.xml) не найден, проверки основного диагноза по "
                        "профилю медицинской помощи в реестрах до мая 2018 года не выполняются"
                      : "Справочник T004 (T004*.xml) не найден, проверки услуг по виду "
                        "диспансеризации в реестрах до мая 2018 года не выполняются");
    // The notice for Q016 is the last one exactly when the file is absent, hence the comparison
    // with !present.
    EXPECT_EQ(recorder.notices.back() ==
                  "Справочник Q016 (Q016*.xml) не найден, описания "
                  "медико-экономических проверок в журнале не выводятся",
              !present);
  }
}

// A file that exists but cannot be parsed is neither missing nor without entries: the last message
// has to contain its full path, and no TNsiPak may be left.
TEST(ReferenceDataFailure, BookFileThatIsThereButUnreadableEndsTheProgram) {
  struct Case {
    const char* what;
    const char* file;
    std::string content;
  };
  const Case cases[] = {
      {"empty", "V009.XML", ""},
      {"cut short", "V009.XML", "<packet><zglv><version>1.0</version></zglv><zap><IDRMP>1"},
      {"no root element", "V009.XML", "<?xml version=\"1.0\"?>"},
      {"cut short, read into a table too", "V010-76_2014_07_25_07_16.XML", "<packet><zap>"},
  };
  for (const Case& c : cases) {
    NsiFixture nsi;
    test::writeStartupSet(nsi);
    flk::test::writeFile(nsi.nsi() / c.file, c.content);
    RecordingUi recorder;
    ReferenceData data;
    EXPECT_FALSE(data.LoadReferenceData(nsi.program(), recorder.ui(false))) << c.what;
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
  // The wiring also gives the session a way to reload licences, which narrows K008 to the
  // organisation being read.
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
    // Without the lists describeCheck stays an empty function, so callers have to test it before
    // the call. With them, a code that neither list contains, such as 904, gives an empty text and
    // no error.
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
  // Through the session the refusal appears once, as a message of the host, and FormCreate returns
  // false.
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], missingReferencesMessage(nsi));
}

}  // namespace
}  // namespace flk::nsi
