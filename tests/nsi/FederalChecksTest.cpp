/*
 * Loads the two federal check lists from the real data folder and checks the number of entries,
 * the lookup by identifier, the text built for each check and the dates it applies on. The first
 * three tests share one loaded list through realLists, so the data is read once. The last test
 * loads from a temporary folder of its own, where it can leave a list out or break it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "NsiFixture.h"
#include "nsi/FederalChecks.h"
#include "platform/DateTime.h"

namespace flk::nsi {
namespace {

using platform::encodeDate;

const std::filesystem::path kFederal = FLK_FEDERAL_DATA;

// The function-local static is loaded on the first call and then reused; callers must keep to
// const access, since the tests share the same object.
const FederalCheckList& realLists() {
  static const FederalCheckList list = FederalCheckList::load(kFederal, nullptr);
  return list;
}

TEST(FederalCheckList, ReadsBothListsOfTheFund) {
  const FederalCheckList& list = realLists();
  // An ASSERT ends the test here when the lists are absent, before the find results below are
  // dereferenced.
  ASSERT_EQ(list.checks().size(), 800u + 314u);
  EXPECT_EQ(list.find("001F.00.0010")->book, "Q015");
  EXPECT_EQ(list.find("003K.00.0440")->book, "Q016");
  EXPECT_EQ(list.find("003K.00.0440")->group(), "003K");
  EXPECT_EQ(list.find("006F.62.0010"), nullptr) << "a regional identifier";
}

TEST(FederalCheckList, DescriptionGathersWhatTheListSays) {
  struct Case {
    const char* id;
    const char* description;
  };
  const Case cases[] = {
      {"006F.00.0560",
       "элемент ZL_LIST/ZAP/Z_SL/SL/USL/DATE_OUT; значение: DATE_OUT<=DATE_2; Значение поля не "
       "должно быть больше DATE_2"},
      {"001F.00.0010", "элемент ZL_LIST/ZGLV/C_OKATO1; справочник F010.KOD_OKATO"},
      {"003F.00.0490",
       "элемент ZL_LIST/ZAP/Z_SL/OS_SLUCH; условие: NOVOR=0 и OT присутствует; элемент должен "
       "отсутствовать при выполнении условия"},
      // A medico-economic check opens with its title; "Не предусмотрено" is no title.
      {"003K.00.0440",
       "Количество койко-дней/пациенто-дней превышает длительность лечения; элемент "
       "ZL_LIST/ZAP/Z_SL/KD_Z; условие: USL_OK={1,2}; Значение KD_Z не должно быть равно 0 и не "
       "должно превышать длительность лечения в календарных днях (определяется на основании дат "
       "DATE_Z_1 и DATE_Z_2)."},
      {"001K.00.0010", "элемент ZL_LIST/ZGLV"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(realLists().describe(c.id), c.description) << c.id;
  }
  // Codes with no entry give an empty text, not an error: too short, empty, too long or regional.
  for (const char* code : {"904", "", "9010", "006F.62.0010"}) {
    EXPECT_EQ(realLists().describe(code), "") << code;
  }
}

TEST(FederalCheckList, InForceByTheDatesOfTheList) {
  struct Case {
    const char* id;
    int year;
    int month;
    bool inForce;
  };
  const Case cases[] = {
      {"001K.00.0670", 2020, 3, true},  // ends 31.03.2020
      {"001K.00.0670", 2020, 4, false},
      {"003F.00.0892", 2020, 12, false},  // begins 01.01.2021
      {"003F.00.0892", 2021, 1, true},
      {"001F.00.0010", 2019, 10, false},  // begins 01.11.2019, no end
      {"001F.00.0010", 2025, 3, true},
  };
  for (const Case& c : cases) {
    // A check is asked about a whole month, from its first day to its last: March 2020 touches a
    // check ending 31.03.2020, April does not.
    const platform::DateTime first = encodeDate(c.year, c.month, 1);
    EXPECT_EQ(realLists().find(c.id)->inForce(first, platform::endOfMonth(first)), c.inForce)
        << c.id << " " << c.year << "-" << c.month;
  }
}

TEST(FederalCheckList, MissingListsAreLeftOutAndUnreadableOnesReported) {
  test::NsiFixture nsi;
  std::vector<std::string> messages;
  const ShowMessage sink = [&](std::string_view caption, std::string_view text) {
    messages.push_back(std::string(caption) + "|" + std::string(text));
  };
  EXPECT_TRUE(FederalCheckList::load(nsi.nsi(), sink).empty());
  EXPECT_TRUE(messages.empty());

  std::filesystem::copy_file(kFederal / "Q016.xml", nsi.nsi() / "Q016.xml");
  // The unclosed zap makes this list unreadable, so only the 314 checks of the copied one remain
  // and a single message is sent.
  nsi.write("Q015.xml", "<packet><zap>");
  const FederalCheckList list = FederalCheckList::load(nsi.nsi(), sink);
  EXPECT_EQ(list.checks().size(), 314u);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with("Ошибка|")) << messages[0];
}

}  // namespace
}  // namespace flk::nsi
