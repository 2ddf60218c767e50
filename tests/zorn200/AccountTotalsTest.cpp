/*
 * Checks how the sums of an account are compared with those of its cases and services. Tests load
 * a registry, change a few elements, run check and look at the texts left in the journal. Some
 * compare the whole list, which also proves that no other row appeared, while others look for one
 * row and allow more.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CheckFixture.h"

namespace flk::zorn200::test {
namespace {

// The helpers work on the registry held by the fixture, so loading comes before edits and edits
// before check.
class AccountTotalsTest : public CheckFixture {
 protected:
  // Turns the valid registry into one of an insurer with the given paid sums.
  void insurerRegistry(const std::string& accountPaid, const std::string& casePaid) {
    load(validRegistry());
    setText("ZGLV/FILENAME", "HS09001T09_24051");
    xml::setText(at("SCHET").insert_child_after("SUMMAP", at("SCHET/SUMMAV")), accountPaid);
    xml::Node completedCase = at("ZAP/Z_SL");
    // Each new element is placed after a named neighbour, giving SUMV, OPLATA, SUMP.
    // InsurerRegistryThatAddsUp expects an empty journal, so these additions must not raise rows
    // of their own.
    const xml::Node oplata = completedCase.insert_child_after("OPLATA", at("ZAP/Z_SL/SUMV"));
    xml::setText(oplata, "1");
    xml::setText(completedCase.insert_child_after("SUMP", oplata), casePaid);
  }
  bool hasRow(const std::string& text) const {
    const auto all = texts();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
};

TEST_F(AccountTotalsTest, AccountSumAgainstTheCases) {
  load(validRegistry());
  setText("SCHET/SUMMAV", "200");
  check();
  // The case sum of the valid registry is 100.50; this message shows it with a decimal comma and
  // without the last zero.
  EXPECT_EQ(texts(), (std::vector<std::string>{"Сумма 200 в блоке SCHET не соответствует общей "
                                               "сумме по случаям 100,5\t(см. SCHET->SUMMAV, "
                                               "SLUCH->SUMV)"}));
  EXPECT_EQ(journal_.rows[0].element, "SCHET");
  EXPECT_EQ(journal_.rows[0].code, 904);
}

TEST_F(AccountTotalsTest, AmountThatIsNoAmountStatesNoFigure) {
  // Unlike an absent sum, which counts as zero, an unreadable or empty one must not be reported as
  // a sum of 0.
  for (const std::string& amount :
       {std::string(400, '9'), std::string("1e20"), std::string("сто"), std::string()}) {
    for (const char* path : {"SCHET/SUMMAV", "ZAP/Z_SL/SUMV"}) {
      // Loaded anew for each of the eight combinations, so that one field at a time is bad.
      load(validRegistry());
      setText(path, amount);
      // Leaves just the rows of this run to be looked at.
      journal_.rows.clear();
      check();
      for (const std::string& text : texts()) {
        EXPECT_EQ(text.find("922337203685477"), std::string::npos) << path << ": " << text;
        EXPECT_FALSE(text.starts_with("Сумма 0 в блоке SCHET")) << path << ": " << text;
      }
    }
  }
}

TEST_F(AccountTotalsTest, AbsentAccountSumIsZero) {
  load(validRegistry());
  remove("SCHET/SUMMAV");
  check();
  EXPECT_TRUE(
      hasRow("Сумма 0 в блоке SCHET не соответствует общей сумме по случаям "
             "100,5\t(см. SCHET->SUMMAV, SLUCH->SUMV)"));
}

TEST_F(AccountTotalsTest, PerCapitaRegistryMustBillNothing) {
  load(validRegistry());
  xml::setText(at("SCHET").append_child("COMENTS"), "Реестры по ФАП");
  setText("SCHET/SUMMAV", "200");
  check();
  // The sums 200 and 100.50 differ here as well, yet the mismatch row must not appear beside this
  // one.
  EXPECT_EQ(texts(), (std::vector<std::string>{
                         "Для реестров с ПДНФ и реестров по ФАП сумма должна быть нулевой (см. "
                         "SCHET->SUMMAV, SLUCH->SUMV"}));
  EXPECT_TRUE(flk_->ReesterFlags().contains(logic::TReesterFlag::rfPDFRee));
}

TEST_F(AccountTotalsTest, InsurerPaysMoreThanBilled) {
  insurerRegistry("150", "100.50");
  check("HS09001T09_24051");
  EXPECT_TRUE(
      hasRow("Сумма к оплате: 150 больше выставленной суммы: 100,5\t(см. "
             "SCHET->SUMMAV,SCHET->SUMMAP)"));
  // The figure of -49,50 equals the billed 100.50 less the paid 150. This message keeps two
  // decimals, while the one above drops the last zero.
  EXPECT_TRUE(
      hasRow("Предъявленные санкции SANK_MEK=0,00 не соответствуют имеющимся санкциям в "
             "файле -49,50 (см. SANK_MEK, SANK_IT)"));
}

TEST_F(AccountTotalsTest, InsurerRegistryThatAddsUp) {
  insurerRegistry("100.50", "100.50");
  check("HS09001T09_24051");
  EXPECT_TRUE(journal_.rows.empty()) << testing::PrintToString(texts());
}

TEST_F(AccountTotalsTest, PaidSumOfAMedicalOrganisationIsNotTaken) {
  load(validRegistry());
  // The same 150 against 100.50 as in the insurer's test, but here the element itself is
  // unexpected and no comparison of sums follows.
  xml::setText(at("SCHET").insert_child_after("SUMMAP", at("SCHET/SUMMAV")), "150");
  check();
  EXPECT_EQ(texts(), (std::vector<std::string>{
                         "Нарушение регламентированной структуры файла. Непредвиденный элемент"}));
}

TEST_F(AccountTotalsTest, LegacyCaseAgainstItsServices) {
  load(R"(<ZL_LIST><ZGLV><VERSION>2.1</VERSION><DATA>2018-05-01</DATA>
<FILENAME>HM090001T09_18041</FILENAME><SD_Z>1</SD_Z></ZGLV>
<SCHET><CODE>1</CODE><CODE_MO>090001</CODE_MO><YEAR>2018</YEAR><MONTH>4</MONTH><NSCHET>1</NSCHET>
<DSCHET>2018-05-01</DSCHET><PR_NOV>0</PR_NOV><SUMMAV>100</SUMMAV></SCHET>
<ZAP><N_ZAP>1</N_ZAP><PR_NOV>0</PR_NOV><PACIENT><ID_PAC>1</ID_PAC><VPOLIS>3</VPOLIS>
<NPOLIS>7700000000000008</NPOLIS><NOVOR>0</NOVOR></PACIENT>
<SLUCH><IDCASE>1</IDCASE><SUMV>100</SUMV><USL><SUMV_USL>60</SUMV_USL></USL>
<USL><SUMV_USL>30</SUMV_USL></USL></SLUCH></ZAP></ZL_LIST>)");
  check("HM090001T09_18041");
  // The services add up to 60 + 30 = 90 against the case's 100.
  EXPECT_TRUE(hasRow("Сумма по случаю:100,00 отличается от общей стоимости услуг:90,00"))
      << testing::PrintToString(texts());
}

}  // namespace
}  // namespace flk::zorn200::test
