/*
 * Checks files of a single person and compares the whole journal, with no filter by rule, as well
 * as the file type, period and patient that the checker took from the file.
 */
#include <gtest/gtest.h>

#include "CheckFixture.h"

namespace flk::zorn200::test {
namespace {

// The header name is fixed, so the tests pass the same LM090001T09_24051 to check.
std::string personalFile(const std::string& person) {
  return "<PERS_LIST><ZGLV><VERSION>3.2</VERSION><DATA>2024-06-01</DATA>"
         "<FILENAME>LM090001T09_24051</FILENAME><FILENAME1>HM090001T09_24051</FILENAME1></ZGLV>"
         "<PERS>" +
         person + "</PERS></PERS_LIST>";
}

class PersonalFileTest : public CheckFixture {};

TEST_F(PersonalFileTest, AValidPersonHasNoRows) {
  load(
      personalFile("<ID_PAC>5</ID_PAC><FAM>Иванова</FAM><IM>Анна</IM><OT>Петровна</OT><W>2</W>"
                   "<DR>1990-01-01</DR><DOCTYPE>14</DOCTYPE><SNILS>112-233-445 95</SNILS>"));
  EXPECT_TRUE(check("LM090001T09_24051", false));
  EXPECT_TRUE(journal_.rows.empty()) << testing::PrintToString(texts());
  EXPECT_EQ(flk_->FileType(), fkPersonal);
  EXPECT_TRUE(flk_->isPersonalDataFile());
  // 2405 in the file name gives May 2024, held as the first day of the month.
  EXPECT_EQ(flk_->SchetPeriod(), logic::dateOf(2024, 5, 1));
  EXPECT_EQ(flk_->PatInfo().id_pac, "5");
}

// W 3 gives the format row, and the birth date of 2099 gives the other two. DOST 1, 2 and 3
// account for the absent names, which therefore add no rows.
TEST_F(PersonalFileTest, RowsCarryThePatientIdentifier) {
  load(
      personalFile("<ID_PAC>5</ID_PAC><DOST>1</DOST><DOST>2</DOST><DOST>3</DOST><W>3</W>"
                   "<DR>2099-01-01</DR>"));
  EXPECT_FALSE(check("LM090001T09_24051", false));
  EXPECT_EQ(texts(), (std::vector<std::string>{
                         "Нарушение формата данных N(1) Превышено максимальное значение 2 ID_PAC = "
                         "5(ID_PAC=5)",
                         "Выход за границы даты реестра ID_PAC = 5(ID_PAC=5)",
                         "Ошибочная дата рождения. ID_PAC = 5(ID_PAC=5)"}));
}

TEST_F(PersonalFileTest, MissingRequiredElementOfAPerson) {
  load(personalFile("<ID_PAC>5</ID_PAC><FAM>Иванов</FAM><IM>Иван</IM><OT>Иванович</OT><W>1</W>"));
  check("LM090001T09_24051", false);
  EXPECT_EQ(texts(), (std::vector<std::string>{
                         "Нарушение регламентированной структуры файла. Отсутствует обязательное "
                         "поле: DR(ID_PAC=5)"}));
  // The absent DR has no element to point at, so the row names its parent.
  EXPECT_EQ(journal_.rows[0].element, "PERS");
}

}  // namespace
}  // namespace flk::zorn200::test
