/*
 * Reads records with services, referrals and oncology blocks and checks both the findings and the
 * tables the readers fill. One known patient and one known worker are set up for every test, so a
 * lookup fails just where a case changes the identifier. The first two tests look at how services
 * are split between the ordinary and the other table and what counts towards the account sum; the
 * rest compare findings in full, including their order.
 */
#include <string>

#include "ReadingFixture.h"

namespace flk::reading::test {
namespace {

const std::string kMainFile = "HM090001S09001_250101";

class ServiceReaders : public ReadingFixture {
 protected:
  // The default records refer to P1 and D1. Without these rows the tests that expect no findings
  // would receive lookup errors instead.
  ServiceReaders() {
    addPerson("P1");
    addStaff("D1");
  }
  void readCase(const std::string& record, const std::string& summav = "100.00") {
    readFile(kMainFile, registryFile(kMainFile, "3.0", schet(summav) + record));
  }
};

TEST_F(ServiceReaders, AServiceOfZeroAmountIsAnOtherService) {
  // Both services sit in one stay. The one of 0.00 lands in the table of other services, and the
  // one of 100.00 stays in the ordinary table and makes up the whole sum.
  readCase(zap(1, zsl(sl(usl("0.00") + usl("100.00"), {}, "100.00"))));
  EXPECT_EQ(findings(), std::vector<Finding>{});
  EXPECT_EQ(reading->account().currentSumma, 100 * platform::kCurrencyScale);
  EXPECT_EQ(reading->recordTables().chekUslOtherTbl.size(), 1u);
  // ASSERT stops the test here because front() on an empty table would be undefined.
  ASSERT_EQ(reading->recordTables().chekUslTbl.size(), 1u);
  EXPECT_EQ(reading->recordTables().chekUslTbl.front().USL_OK, "3");
  EXPECT_EQ(reading->recordTables().chekUslTbl.front().CODE_USL_TYPE, "1");
}

TEST_F(ServiceReaders, OtherServicesNeverAddToTheCaseSum) {
  const std::string other =
      "<USL_OTHER><NUM>2</NUM><CODE_USL>A01.01</CODE_USL><DATE_IN>2016-03-10</DATE_IN>"
      "<DATE_OUT>2016-03-10</DATE_OUT><KOL_USL>1</KOL_USL><CODE_MD>D1</CODE_MD></USL_OTHER>";
  // This test needs an account and case of format 2.1, so it bypasses readCase, which is bound to
  // 3.0. The block appears twice to show that each occurrence gets its own row while the sum stays
  // at 100.
  readFile(kMainFile, registryFile(kMainFile, "2.1",
                                   schet("100.00", {}, "3", "2016") +
                                       zap(1, sluch(legacyUsl() + other + other))));
  EXPECT_EQ(findings(), std::vector<Finding>{});
  EXPECT_EQ(reading->account().currentSumma, 100 * platform::kCurrencyScale);
  ASSERT_EQ(reading->recordTables().chekUslOtherTbl.size(), 2u);
  EXPECT_EQ(reading->recordTables().chekUslOtherTbl.front().CODE_USL_TYPE, "19");
}

struct ServiceCase {
  const char* what;
  std::string record;
  std::vector<Finding> expected;
};

TEST_F(ServiceReaders, ChecksOncologyServicesAndReferrals) {
  const std::string sod =
      "При проведении лучевой или химиолучевой терапии (USL_TIP=3,4) обязательно заполнение "
      "поля \"Суммарная очаговая доза\" (ONK_SL/SOD)";
  const std::string method =
      "В поле \"Метод диагностического исследования\" (MET_ISSL) стоят недопустимые значения";
  const std::string methodMissing =
      "При направлении на дообследование (NAPR_V=3) \"Метод диагностического исследования\" "
      "(MET_ISSL) обязательно для заполнения";
  const std::string naprUsl =
      "Поле \"Медицинская услука (код), указанная в направлении\" (NAPR_USL) обязательно для "
      "заполнения при заполнении поля \"Метод диагностического исследования (MET_ISSL)";
  // The first argument goes inside the service and the second inside the stay around it. The dose
  // case needs both, since USL_TIP is in the service and SOD in the stay.
  const auto withService = [](const std::string& extra, const std::string& stayExtra = {}) {
    return zap(1, zsl(sl(usl("100.00", extra), stayExtra)));
  };
  // Each case changes one detail of a record that otherwise passes. A wrong MET_ISSL still counts
  // as filled, so it also demands NAPR_USL and gives two rows; a missing one gives a single row.
  // Code A01.01 without any USL_OTHER is reported with a count of 0, but post 3102, one that
  // isStomat accepts, lifts that rule. An absent DATE_1 and an unreadable SUMV_USL give two rows
  // each, one of them for the failed conversion.
  const ServiceCase cases[] = {
      {"radiation without dose",
       withService("<ONK_USL><USL_TIP>3</USL_TIP></ONK_USL>"),
       {{"904", sod}}},
      {"radiation with dose",
       withService("<ONK_USL><USL_TIP>3</USL_TIP></ONK_USL>", "<ONK_SL><SOD>2</SOD></ONK_SL>"),
       {}},
      {"drug therapy", withService("<ONK_USL><USL_TIP>2</USL_TIP></ONK_USL>"), {}},
      {"surgery with a radiation kind",
       withService("<ONK_USL><USL_TIP>1</USL_TIP><LUCH_TIP>1</LUCH_TIP></ONK_USL>"),
       {{"904", "Поле \"Тип лучевой терапии\" (LUCH_TIP), не подлежит заполнению если USL_TIP=1"}}},
      {"drugs with a surgery kind",
       withService("<ONK_USL><USL_TIP>2</USL_TIP><HIR_TIP>1</HIR_TIP></ONK_USL>"),
       {{"904",
         "Поле \"Тип хирургического лечения\" (HIR_TIP), не подлежит заполнению если USL_TIP не "
         "1"}}},
      {"examination with a wrong method",
       withService("<NAPR><NAPR_V>3</NAPR_V><MET_ISSL>5</MET_ISSL></NAPR>"),
       {{"904", method}, {"904", naprUsl}}},
      {"examination without method",
       withService("<NAPR><NAPR_V>3</NAPR_V></NAPR>"),
       {{"904", methodMissing}}},
      {"examination complete",
       withService("<NAPR><NAPR_V>3</NAPR_V><MET_ISSL>1</MET_ISSL><NAPR_USL>A</NAPR_USL></NAPR>"),
       {}},
      {"visit series with too few visits",
       zap(1, zsl(sl(usl("100.00", {}, "A01.01")))),
       {{"904",
         "При  указании обращения должно быть не менее двух посещений в блоке USL_OTHER. "
         "CODE_USL=A01.01 USL_OTHER 0 шт."}}},
      {"dental visit series",
       zap(1, zsl(sl(usl("100.00", "<DOLGNOST>3102</DOLGNOST>", "A01.01")))),
       {}},
      {"service outside the stay",
       zap(1, zsl(sl(replaced(usl(), "<DATE_IN>2025-01-10", "<DATE_IN>2025-01-09")))),
       {{"904", "Конфликт логических связей. DATE_IN=09.01.2025 < DATE_1=10.01.2025"}}},
      {"service by an unknown worker",
       zap(1, zsl(sl(replaced(usl(), ">D1<", ">D9<")))),
       {{"904", "Не найден идентификатор медицинского работника: D9 в справочнике"}}},
      {"stay without its start date",
       zap(1, zsl(replaced(sl(usl()), "<DATE_1>2025-01-10</DATE_1>", ""))),
       {{"904", "Ошибка преобразования значения элемента DATE_1="},
        {"9010", "Отсутствует обязательное поле DATE_1"}}},
      {"service without its amount",
       zap(1, zsl(sl(replaced(usl(), "<SUMV_USL>100.00</SUMV_USL>", "<SUMV_USL>x</SUMV_USL>")))),
       {{"903", "Ошибочный формат элементa SUMV_USL"},
        {"904", "Ошибка преобразования значения элемента SUMV_USL=x"}}},
  };
  for (const ServiceCase& c : cases) {
    session.ClearJournal();
    readCase(c.record);
    // The whole list is compared, so an additional row or a changed order fails the case as well
    // as a missing one.
    EXPECT_EQ(findings(), c.expected) << c.what;
  }
}

TEST_F(ServiceReaders, AScreeningServiceOutsideOutPatientCareConflicts) {
  // Changing J06.9 to Z00.0 turns the service into a screening one, and care 1 then makes it
  // conflict. PODR is filled because in-patient care without a department is a conflict of its
  // own.
  readCase(zap(1, zsl(sl(replaced(usl(), "J06.9", "Z00.0"), "<PODR>1</PODR>"), {}, "1", "31")));
  // The filter leaves aside whatever else this record may report. The text is compared exactly,
  // including the missing space before USL_OK.
  EXPECT_EQ(findingsWith("DS="),
            (std::vector<Finding>{
                {"904", "Конфликт логических связей. CODE_USL=B01.001.001 DS=Z00.0USL_OK=1"}}));
}

}  // namespace
}  // namespace flk::reading::test
