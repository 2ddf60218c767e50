/*
 * Tests the walk over the registry as a whole: what the checker knows after a run, when it refuses
 * to go on, how it reports structural errors, and how it reacts to cancelling and to a failing
 * element. Most tests load the valid registry, change the document and call check(), then read the
 * journal and the checker left in flk_. Tests that need a progress callback, or a call before the
 * run starts, build the checker themselves and call ExecuteFLK. The document and the books stay
 * with the fixture and are handed over as plain pointers.
 */
#include <gtest/gtest.h>

#include "CheckFixture.h"

namespace flk::zorn200::test {
namespace {

using logic::dateOf;
using logic::TReesterFlag;

class WalkTest : public CheckFixture {};

// The baseline for the other tests: since the unedited registry gives no rows, a row elsewhere
// comes from that test's own change.
TEST_F(WalkTest, AValidRegistryChecksWithoutRows) {
  load(validRegistry());
  EXPECT_TRUE(check());
  EXPECT_TRUE(journal_.rows.empty()) << testing::PrintToString(texts());
  EXPECT_EQ(flk_->FileType(), fkHFromMo);
  EXPECT_EQ(flk_->ReesterFlags().bits(),
            (logic::TReesterFlags{TReesterFlag::rfFromMo, TReesterFlag::rfToTFOMS,
                                  TReesterFlag::rfReesterSchet})
                .bits());
  EXPECT_EQ(flk_->SchetPeriod(), dateOf(2024, 5, 1));
  // The run also moves the check date of the books to the account period, so codes are judged as
  // of that month.
  EXPECT_EQ(books_->DateCheck(), dateOf(2024, 5, 1));
  EXPECT_EQ(flk_->Version(), 400);
  EXPECT_EQ(flk_->CODE_MO(), "090001");
  EXPECT_EQ(flk_->GetSluchCount(), 1);
  // One step of three is done, the same {1, 3} that ProgressPerRecord sees, which makes 33
  // percent.
  EXPECT_EQ(flk_->GetProgress(), "Файл: HM090001T09_24051; Прогресс: 33 %");
}

TEST_F(WalkTest, PeriodFromTheFileNameWithoutYearAndMonth) {
  load(validRegistry());
  // Taking out YEAR is enough for the period to come from the file name, where 2405 in
  // HM090001T09_24051 stands for May 2024.
  remove("SCHET/YEAR");
  check();
  EXPECT_EQ(flk_->SchetPeriod(), dateOf(2024, 5, 1));
  EXPECT_EQ(books_->DateCheck(), dateOf(2024, 5, 1));
  // Without YEAR the organisation code of the account is not taken either.
  EXPECT_EQ(texts(), (std::vector<std::string>{
                         "Нарушение регламентированной структуры файла. Отсутствует обязательное "
                         "поле: YEAR",
                         "Код МО SCHET.CODE_MO не совпадает с кодом МО в случае Z_SL.LPU",
                         "Отсутствует лицензия на оказание помощи по профилю 97 для условий "
                         "оказания 3 и виду МП 13 в случае 1"}));
}

// The prefix HIM is not a known kind of file, so the run returns false with a single row of code
// 900 and the document's content is not judged.
TEST_F(WalkTest, UnknownFileNameStopsTheCheck) {
  load(validRegistry());
  EXPECT_FALSE(check("HIM090001T09_24051"));
  // An ASSERT, because the lines below read rows[0], which must not be touched in an empty
  // journal.
  ASSERT_EQ(journal_.rows.size(), 1U);
  EXPECT_EQ(journal_.rows[0].text,
            "Непредвиденное имя файла HIM090001T09_24051. Дальнейшая проверка невозможна.");
  EXPECT_EQ(journal_.rows[0].code, 900);
}

// An unusable month ends the run in the same way as an unknown file name, but the row names the
// element at fault.
TEST_F(WalkTest, InvalidAccountMonthStopsTheCheck) {
  load(validRegistry());
  setText("SCHET/MONTH", "13");
  EXPECT_FALSE(check());
  ASSERT_EQ(journal_.rows.size(), 1U);
  EXPECT_EQ(journal_.rows[0].code, 900);
  EXPECT_EQ(journal_.rows[0].element, "MONTH");
}

struct VersionCase {
  int month;
  int version;
};
class Version312Test : public CheckFixture, public testing::WithParamInterface<VersionCase> {};
// October and November 2019 lie on either side of the change: VERSION reads 3.1 both times, and
// the period alone turns 310 into 312. Rows are not compared, since the account is moved to 2019
// while the treatment dates are not.
TEST_P(Version312Test, Version31BecomesThreeOneTwoFromNovember2019) {
  load(validRegistry());
  setText("ZGLV/VERSION", "3.1");
  setText("SCHET/YEAR", "2019");
  setText("SCHET/MONTH", std::to_string(GetParam().month));
  check();
  EXPECT_EQ(flk_->Version(), GetParam().version);
}
INSTANTIATE_TEST_SUITE_P(TFlkZorn200, Version312Test,
                         testing::Values(VersionCase{10, 310}, VersionCase{11, 312}));

TEST_F(WalkTest, UnexpectedElementIsReportedOnceAndNotExamined) {
  load(validRegistry());
  // EXTRA gets a child with a known name to show that the walk does not go inside: the journal
  // must hold the one row for EXTRA and nothing about the child.
  const xml::Node unknown = at("ZAP/Z_SL").insert_child_before("EXTRA", at("ZAP/Z_SL/IDCASE"));
  xml::addChild(unknown, "IDCASE");
  check();
  ASSERT_EQ(journal_.rows.size(), 1U);
  EXPECT_EQ(journal_.rows[0].text,
            "Нарушение регламентированной структуры файла. Непредвиденный элемент");
  EXPECT_EQ(journal_.rows[0].code, 9001);
  EXPECT_EQ(journal_.rows[0].element, "EXTRA");
}

TEST_F(WalkTest, RepeatedSingleElement) {
  load(validRegistry());
  xml::setText(at("ZAP/Z_SL").insert_child_after("IDCASE", at("ZAP/Z_SL/IDCASE")), "2");
  check();
  EXPECT_EQ(texts(), (std::vector<std::string>{
                         "Нарушение регламентированной структуры файла. Многократное повторене "
                         "поля: IDCASE"}));
  EXPECT_EQ(journal_.rows[0].code, 905);
  // The row is placed on the parent, and the repeated element is named only in the text.
  EXPECT_EQ(journal_.rows[0].element, "Z_SL");
}

TEST_F(WalkTest, SecondCompletedCaseOfARecordFromAugust2018) {
  load(validRegistry());
  setText("ZGLV/VERSION", "3.1");
  setText("SCHET/YEAR", "2018");
  setText("SCHET/MONTH", "9");
  at("ZAP").append_copy(at("ZAP/Z_SL"));
  check();
  int repeated = 0;
  // Only the one message is counted, because moving the account to September 2018 can bring other
  // rows as well.
  for (const Row& row : journal_.rows) {
    repeated += row.text ==
                "Нарушение регламентированной структуры файла. Многократное повторене поля: Z_SL";
  }
  EXPECT_EQ(repeated, 1);
}

struct PolicyCase {
  int year;
  int month;
  std::size_t rows;
};
class PolicyRequiredTest : public CheckFixture, public testing::WithParamInterface<PolicyCase> {};
// December 2021 must give one row for NPOLIS and January 2022 none, which fixes the change at the
// turn of the year.
TEST_P(PolicyRequiredTest, PolicyNumberRequiredUntil2022) {
  load(validRegistry());
  setText("ZGLV/VERSION", "3.2");
  setText("SCHET/YEAR", std::to_string(GetParam().year));
  setText("SCHET/MONTH", std::to_string(GetParam().month));
  check();
  int missing = 0;
  for (const Row& row : journal_.rows) {
    missing += row.text ==
               "Нарушение регламентированной структуры файла. Отсутствует обязательное поле: "
               "NPOLIS";
  }
  EXPECT_EQ(missing, static_cast<int>(GetParam().rows));
}
INSTANTIATE_TEST_SUITE_P(TFlkZorn200, PolicyRequiredTest,
                         testing::Values(PolicyCase{2021, 12, 1}, PolicyCase{2022, 1, 0}));

TEST_F(WalkTest, TheWalkGoesOnAfterAFailingElement) {
  load(validRegistry());
  // A book that is not loaded makes the value check of RSLT throw.
  auto pak = std::make_unique<nsi::TNsiPak>();
  // The list leaves out the book that RSLT needs. Books are copied out of the old set, which has
  // to happen before books_ is replaced below, as that destroys the old set.
  for (const char* name : {"F002", "F003", "F008", "V006", "V008", "V014", "V012", "V002", "V021",
                           "V001", "V025", "M001", "V027", "T054", "K008"}) {
    pak->setBook(nsi::TNsi(*books_->book(name)));
  }
  books_ = std::move(pak);
  // A second fault further along the walk; its row can appear only if the exception at RSLT was
  // caught and the walk continued.
  setText("ZAP/Z_SL/SL/DS1", "J06.901");
  check();
  EXPECT_EQ(texts(), (std::vector<std::string>{"Ошибка обработки формата элемента",
                                               "Нарушение формата данных T(10)"}));
  EXPECT_EQ(journal_.rows[0].element, "RSLT");
  EXPECT_EQ(journal_.rows[0].code, 903);
  EXPECT_EQ(journal_.rows[1].element, "DS1");
}

TEST_F(WalkTest, DuplicateRecordNumbersAndDeclaredCount) {
  load(validRegistry());
  setText("ZGLV/SD_Z", "3");
  // Two records of 100.50 make 201, so the account total stays right and adds no row.
  setText("SCHET/SUMMAV", "201");
  xml::Node second = xml::rootElement(*document_).append_copy(at("ZAP"));
  xml::setText(second.child("Z_SL").child("IDCASE"), "2");
  check();
  // The copy keeps its N_ZAP, so two records with one number count as 1 against the declared 3,
  // while GetSluchCount below still counts both cases.
  EXPECT_EQ(texts(), (std::vector<std::string>{
                         "Дублирование номеров N_ZAP",
                         "Фактическое количество записей: 1 не совпадает с заявленным (SD_Z): 3"}));
  EXPECT_EQ(journal_.rows[0].element, "N_ZAP");
  EXPECT_EQ(journal_.rows[1].element, "SD_Z");
  EXPECT_EQ(flk_->GetSluchCount(), 2);
}

TEST_F(WalkTest, BreakStopsTheWalk) {
  load(validRegistry());
  setText("SCHET/SUMMAV", "1");
  flk_ = std::make_unique<TFlkZorn200>("", "HM090001T09_24051", document_.get(), nullptr,
                                       books_.get(), logic::TCallbFlkProgress{}, journal_);
  // Called before the run, so the walk must stop without reporting the wrong SUMMAV. A cancelled
  // run still returns true.
  flk_->BreakFLK();
  EXPECT_TRUE(flk_->ExecuteFLK());
  EXPECT_TRUE(journal_.rows.empty());
}

TEST_F(WalkTest, CancelEndsAPause) {
  load(validRegistry());
  setText("ZAP/Z_SL/SL/DS1", "J06.901");
  flk_ = std::make_unique<TFlkZorn200>(
      "", "HM090001T09_24051", document_.get(), nullptr, books_.get(),
      [](logic::TFlk& flk, const std::string&, int, int) {
        // Pausing and cancelling from inside the callback leaves nobody to resume the run, so
        // ExecuteFLK returns only if the pause itself notices the cancel. The bad DS1 must then go
        // unreported.
        flk.SetPaused(true);
        flk.BreakFLK();
      },
      journal_);
  flk_->SetCurrentDateTime(platform::now());
  flk_->ExecuteFLK();
  EXPECT_TRUE(journal_.rows.empty()) << testing::PrintToString(texts());
}

TEST_F(WalkTest, NewRecordSignBelongsToItsRecord) {
  load(validRegistry());
  setText("ZAP/PR_NOV", "3");
  setText("ZAP/Z_SL/SL/USL/TARIF", "-5");
  // Copied after the tariff is set, so both records carry -5: the first may, with its sign of 3,
  // and the second is reported with an empty value after "PR_NOV=".
  xml::Node second = xml::rootElement(*document_).append_copy(at("ZAP"));
  xml::setText(second.child("N_ZAP"), "2");
  xml::setText(second.child("Z_SL").child("IDCASE"), "2");
  second.remove_child("PR_NOV");
  setText("ZGLV/SD_Z", "2");
  setText("SCHET/SUMMAV", "201");
  check();
  // The second record has no sign of its own: the first record's 3 does not carry over.
  EXPECT_EQ(texts(), (std::vector<std::string>{
                         "Отрицательное значение PR_NOV=",
                         "Нарушение регламентированной структуры файла. Отсутствует обязательное "
                         "поле: PR_NOV"}));
}

TEST_F(WalkTest, ProgressPerRecord) {
  load(validRegistry());
  std::vector<std::pair<int, int>> ticks;
  flk_ = std::make_unique<TFlkZorn200>(
      "", "HM090001T09_24051", document_.get(), nullptr, books_.get(),
      [&ticks](logic::TFlk&, const std::string&, int done, int of) {
        ticks.emplace_back(done, of);
      },
      journal_);
  flk_->ExecuteFLK();
  // One record gives one tick, and the total handed over is 3, not the number of records.
  EXPECT_EQ(ticks, (std::vector<std::pair<int, int>>{{1, 3}}));
}

TEST_F(WalkTest, BlankMessageOrCodeWritesNoRow) {
  load(validRegistry());
  // The run creates the checker and leaves the journal empty, so a row found below could only come
  // from the two AddError calls. The error counter must not move either.
  check();
  flk_->AddError("  ", base::JournalCode::Logic, "");
  flk_->AddError("text", base::JournalCode::None, "");
  EXPECT_TRUE(journal_.rows.empty());
  EXPECT_EQ(flk_->NumOshib(), 0);
}

TEST_F(WalkTest, ChecksumOfACase) {
  load(validRegistry());
  check();
  // Only the length of eight characters is fixed here, not the checksum's value.
  EXPECT_EQ(flk_->ReturnSLCheckSum(at("ZAP/Z_SL/SL")).size(), 8U);
}

}  // namespace
}  // namespace flk::zorn200::test
