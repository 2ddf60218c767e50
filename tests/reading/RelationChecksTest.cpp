/*
 * Checks the rules that compare several fields of one registry record, first through the helper
 * functions they use and then by reading composed registry files. The fixture wraps a case in an
 * account and one record of format 2.1, reads it, and the tests compare the resulting findings.
 * Persons and staff live in the session and stay loaded between reads, while the journal has to be
 * cleared before each further read whose findings are compared.
 */
#include <array>
#include <string>

#include "ReadingFixture.h"
#include "platform/TextEncoding.h"
#include "reading/RelationHelpers.h"

namespace flk::reading::test {
namespace {

TEST(GetStringValue, ReadsTheValueAfterTheName) {
  // The name matches in either letter case, but the equals sign must follow it directly, so "HASH
  // =ABC" yields nothing. A quote before the value is skipped and a later one ends it: AB"CD gives
  // AB.
  const std::array<std::pair<const char*, const char*>, 7> cases = {{
      {"HASH=ABC", "ABC"},
      {"x hash=\"ABC\" y", "ABC"},
      {"HASH=\"ABC", "ABC"},
      {"HASH =ABC", ""},
      {"NOHASH", ""},
      {"HASH=AB\"CD", "AB"},
      {"", ""},
  }};
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(GetStringValue(text, "HASH"), value) << text;
  }
}

TEST(RelationHelpers, DentalPostsCommonValuesAndDigest) {
  EXPECT_TRUE(isStomat("3102"));
  EXPECT_TRUE(isStomat("4054"));
  EXPECT_FALSE(isStomat("1122"));
  EXPECT_FALSE(isStomat("x"));
  const std::array<long long, 2> first = {1, 12};
  const std::array<long long, 2> second = {3, 12};
  const std::array<long long, 1> third = {4};
  EXPECT_TRUE(AnyCommon(first, second));
  EXPECT_FALSE(AnyCommon(first, third));
  // The separator has its space before the comma. The same form reappears in the finding text
  // "OS_SLUCH=3 ,5" further down.
  EXPECT_EQ(joinIntegers(first, " ,"), "1 ,12");
  // The digest input is 123456 followed directly by the date 10.03.2016, with no separator and the
  // day first.
  EXPECT_EQ(identificationDigest("12345610.03.2016"), kLegacyHash);
}

const std::string kMainFile = "HM090001S09001_250101";

class RelationChecks : public ReadingFixture {
 protected:
  void readLegacy(const std::string& cases, const std::string& patient = pacient()) {
    readFile(kMainFile, registryFile(kMainFile, "2.1",
                                     schet("100.00", {}, "3", "2016") + zap(1, cases, patient)));
  }
  // Narrowing to this word keeps other findings of the same read out of the exact comparisons
  // below.
  std::vector<Finding> conflicts() const { return findingsWith("Конфликт"); }
};

// No person is added here, so the lookup of P1 fails. The checks on front() and on the count of
// one pin both the order and the absence of repeats.
TEST_F(RelationChecks, AMissingPatientIsReportedOnceBeforeTheCaseRules) {
  addStaff("D1");
  readLegacy(sluch(legacyUsl()));
  ASSERT_FALSE(findings().empty());
  EXPECT_EQ(findings().front(),
            (Finding{"904", "Не найден идентификатор пациента: P1 в справочнике"}));
  EXPECT_EQ(findingsWith("идентификатор пациента").size(), 1u);
  EXPECT_EQ(lastRow().colELNAME, "ZAP");
}

TEST_F(RelationChecks, TheIdentificationDigestIsUpperCaseHex) {
  addPerson("P1");
  addStaff("D1");
  readLegacy(sluch(legacyUsl()));
  EXPECT_TRUE(findings().empty());
  session.ClearJournal();
  // Both reads differ in nothing but the letter case of the digest, which shows that the
  // comparison is case-sensitive.
  readLegacy(replaced(sluch(legacyUsl()), kLegacyHash, platform::toLowerText(kLegacyHash)));
  EXPECT_EQ(findings(),
            (std::vector<Finding>{
                {"904", "Пациент \"ИВАНОВ ИВАН ИВАНОВИЧ\" не идентифицирован в ЦС ЕРЗ"}}));
}

TEST_F(RelationChecks, WithoutAStaffFileEveryWorkerIsUnknown) {
  addPerson("P1");
  // Two services by the same unknown worker must give two rows, so repeated findings are not
  // merged.
  readLegacy(sluch(legacyUsl() + legacyUsl()));
  EXPECT_EQ(findingsWith("медицинского работника").size(), 2u);
}

struct RelationCase {
  const char* what;
  std::string sluch;
  std::vector<Finding> conflicts;
};

TEST_F(RelationChecks, CaseRulesLookAcrossTheCase) {
  addPerson("P1");
  addStaff("D1");
  const std::string service = legacyUsl();
  // After the extra elements, the arguments of sluch are USL_OK, VIDPOM, IDSP and RSLT, as the
  // expected texts show. Care 4 passes with 21 and 24, while 13 and 29 break two separate rules
  // and give two rows in that order. Two services conflict under payment 29 but not under 9.
  const RelationCase cases[] = {
      {"ambulance with its kind and payment", sluch(service, {}, "4", "21", "24", "401"), {}},
      {"ambulance with a wrong kind and payment",
       sluch(service, {}, "4", "13", "29", "401"),
       {{"904", "Конфликт логических связей. USL_OK=4, VIDPOM=13"},
        {"904", "Конфликт логических связей. USL_OK=4 IDSP=29"}}},
      {"in-patient care without department",
       sluch(service, {}, "1", "31", "33", "101"),
       {{"904", "Конфликт логических связей. USL_OK=1 PODR="}}},
      {"result of another group",
       sluch(service, {}, "3", "13", "29", "101"),
       {{"904", "Конфликт логических связей. USL_OK=3 RSLT=101"}}},
      {"high-tech kind without its mark",
       sluch(service, "<PODR>1</PODR>", "1", "32", "33", "101"),
       {{"904", "Конфликт логических связей. OS_SLUCH=, VIDPOM=32"}}},
      {"mark 3 outside ambulance care",
       sluch(service, "<OS_SLUCH>3</OS_SLUCH>"),
       {{"904", "Конфликт логических связей. OS_SLUCH=3 USL_OK=3"}}},
      {"dispensary mark without result",
       sluch(service, "<OS_SLUCH>4</OS_SLUCH>"),
       {{"904", "Конфликт логических связей. OS_SLUCH=4 RSLT_D="}}},
      {"two services of out-patient care",
       sluch(service + service),
       {{"904",
         "Конфликт логических связей. Для АПП и СМП со способом оплаты отличным от 4 и 9 "
         "количество услуг не должно превышать 1. USL_OK=3 Количество услуг=2 IDSP=29"}}},
      {"two services paid per case", sluch(service + service, {}, "3", "13", "9"), {}},
      {"group and service code together",
       sluch(legacyUsl("<CODE_MES1>KS01</CODE_MES1>")),
       {{"904", "Конфликт логических связей. CODE_MES1=KS01  CODE_USL=B01.001.001"}}},
      {"service after the case",
       sluch(replaced(service, "<DATE_OUT>2016-03-10", "<DATE_OUT>2016-03-12")),
       {{"904", "Конфликт логических связей. DATE_OUT=12.03.2016 > DATE_2=10.03.2016"}}},
  };
  for (const RelationCase& c : cases) {
    session.ClearJournal();
    readLegacy(c.sluch);
    EXPECT_EQ(conflicts(), c.conflicts) << c.what;
  }
}

TEST_F(RelationChecks, PatientRulesUseThePersonalData) {
  addStaff("D1");
  // The row is filled by hand because these rules need a patronymic and a birth date. ID_PAC has
  // to equal the patient named in the record, or the lookup finds nobody.
  const std::size_t person = session.state().tblL.appendRow();
  session.state().tblL.set(person, "ID_PAC", "P1");
  session.state().tblL.set(person, "OT", "нет");
  session.state().tblL.set(person, "DR", "2016-01-01");
  readLegacy(sluch(legacyUsl(), "<OS_SLUCH>1</OS_SLUCH>"));
  // From 1 January to 10 March 2016 is 31 + 29 + 9 = 69 days, February having 29 days that year.
  // The patronymic "нет" gives no row with mark 1.
  EXPECT_EQ(conflicts(),
            (std::vector<Finding>{
                {"904", "Конфликт логических связей. Возраст пациента:69 дней, OS_SLUCH=1"}}));
  session.ClearJournal();
  // Care 4 keeps mark 3 from raising its own conflict. What remains is the patronymic row, which
  // joins both marks, and the row for mark 5 without RSLT_D.
  readLegacy(
      sluch(legacyUsl(), "<OS_SLUCH>3</OS_SLUCH><OS_SLUCH>5</OS_SLUCH>", "4", "21", "24", "401"));
  EXPECT_EQ(conflicts(),
            (std::vector<Finding>{{"904", "Конфликт логических связей. OT=нет OS_SLUCH=3 ,5"},
                                  {"904", "Конфликт логических связей. OS_SLUCH=5 RSLT_D="}}));
}

}  // namespace
}  // namespace flk::reading::test
