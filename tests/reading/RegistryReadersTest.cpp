/*
 * Checks how the main registry file is read: the account header, the patient of a record and the
 * state left behind for the session. The fixture loads one person and one staff member that the
 * default builders refer to, and each test then reads a body made of an account header and
 * records. The tables of cases change one element at a time and compare the complete list of
 * findings. Other tests cover the rules that depend on the archive name, the file name or the
 * format version.
 */
#include <string>

#include "ReadingFixture.h"

namespace flk::reading::test {
namespace {

const std::string kMainFile = "HM090001S09001_250101";

class RegistryReaders : public ReadingFixture {
 protected:
  // The base constructor has already built the session and its tables. Without P1 and D1 the
  // references in the default record would point to nobody.
  RegistryReaders() {
    addPerson("P1");
    addStaff("D1");
  }
  // The name is used for the file and for its FILENAME element, so the two agree for any name a
  // test passes.
  void readMain(const std::string& body, const std::string& version = "3.0",
                const std::string& name = kMainFile) {
    readFile(name, registryFile(name, version, body));
  }
};

// Built during static initialisation, so the builders must not depend on global objects of other
// source files that need a constructor to run.
const std::string kRecord = zap(1, zsl(sl(usl())));

// The sum of the cases is kept as a scaled integer, so 100.00 is 100 times kCurrencyScale. The
// position no longer holds a record once the file has been read.
TEST_F(RegistryReaders, ACleanAccountGivesNoRows) {
  readMain(schet() + kRecord);
  EXPECT_EQ(findings(), std::vector<Finding>{});
  EXPECT_EQ(session.state().numSluch, 1);
  EXPECT_EQ(reading->account().checkTotalSumm, 100 * platform::kCurrencyScale);
  EXPECT_EQ(session.state().codeMo, "090001");
  EXPECT_EQ(session.state().email, "mo@example.ru");
  EXPECT_EQ(session.state().position.record, std::nullopt);
}

TEST_F(RegistryReaders, AccountStateOfThePreviousRunDoesNotCarryOver) {
  readMain(schet() + kRecord);
  // These conditions make the zeros below mean something: the first reading must have left real
  // values to be reset.
  ASSERT_NE(reading->account().totalSumma, 0);
  ASSERT_NE(reading->account().reestrPeriod, 0);
  ASSERT_NE(reading->account().maxDate, 0);
  session.isUpdated = true;
  // The test does not create this archive, so no new account can overwrite the old values, and
  // they must be cleared by the start of the run itself.
  session.BeginCheck((programFolder / "bad_name.OMS").string());
  EXPECT_EQ(reading->account().maxDate, 0);
  EXPECT_EQ(reading->account().reestrPeriod, 0);
  EXPECT_EQ(reading->account().totalSumma, 0);
}

struct AccountCase {
  const char* what;
  std::string body;
  std::vector<Finding> expected;
};

TEST_F(RegistryReaders, ReportsEachFaultOfTheAccount) {
  // An unreadable total gives two rows, because 1x is reported for its format and then compared as
  // 0 with the 100 of the cases. Month 13 is also reported twice, first for the period and then
  // for the element. Amounts in messages have a decimal comma, so 200.5 appears as 200,5.
  const AccountCase cases[] = {
      {"total differs from the cases",
       schet("150.00") + kRecord,
       {{"904", "Общая сумма реестра:150 не совпадает с суммой всех случаев:100"}}},
      {"accepted above the claimed sum",
       schet("100.00", "<SUMMAP>200.5</SUMMAP>") + kRecord,
       {{"903", "Сумма принятая к оплате(200,5) превышает сумму выставленную к оплате(100)"}}},
      {"total that is no number",
       schet("1x") + kRecord,
       {{"903", "Ошибочный формат элементa SUMMAV"},
        {"904", "Общая сумма реестра:0 не совпадает с суммой всех случаев:100"}}},
      {"account date in the future",
       "<SCHET><CODE>1</CODE><CODE_MO>090001</CODE_MO><YEAR>2025</YEAR><MONTH>1</MONTH>"
       "<NSCHET>1</NSCHET><DSCHET>2099-01-31</DSCHET><EMAIL>a@b</EMAIL><PR_NOV>0</PR_NOV>"
       "<SUMMAV>100</SUMMAV></SCHET>" +
           kRecord,
       {{"903", "Ошибочный формат элементa DSCHET"}}},
      {"month above twelve",
       schet("100.00", {}, "13") + kRecord,
       {{"904", "Период реестра не определён: YEAR=2025 MONTH=13. Принят текущий месяц"},
        {"903", "Ошибочный формат элементa MONTH"}}},
      {"repeated account number",
       schet("100.00", "<NSCHET>2</NSCHET>") + kRecord,
       {{"9010", "Элемент  NSCHET найден в блоке несколько раз"}}},
      {"unknown top-level element",
       schet() + "<FOO>1</FOO>" + kRecord,
       {{"901", "Найден неизвестный элемент FOO"}}},
      {"a comment is accepted", schet("100.00", "<COMMENT>x</COMMENT>") + kRecord, {}},
      {"record without a patient",
       schet() + "<ZAP><N_ZAP>1</N_ZAP>" + zsl(sl(usl())) + "</ZAP>",
       {{"904", "Не найден идентификатор пациента:  в справочнике"},
        {"9010", "Отсутствует обязательное поле PACIENT"}}},
  };
  for (const AccountCase& c : cases) {
    // Just the journal is cleared between cases; the person and staff member from the constructor
    // have to stay for the next body.
    session.ClearJournal();
    readMain(c.body);
    EXPECT_EQ(findings(), c.expected) << c.what;
  }
}

TEST_F(RegistryReaders, ReportsEachFaultOfThePatient) {
  // Puts the given PACIENT block into an otherwise clean account, so whatever is reported comes
  // from the patient.
  const auto withPatient = [](const std::string& patient) {
    return schet() + zap(1, zsl(sl(usl())), patient);
  };
  const std::string singlePolicy = "<VPOLIS>3</VPOLIS><NPOLIS>";
  // The single policy number ends in its control digit: 2 fits the fifteen digits before it, 6
  // does not. The newborn code has a date after its first digit. 1150125000 is too long but still
  // holds 15.01.25 and gives one row, while 1234567890 would mean day 23 of month 45 and gives
  // two, as does an empty code.
  const AccountCase cases[] = {
      {"single policy with its control digit",
       withPatient(replaced(replaced(pacient(), "<VPOLIS>1</VPOLIS><NPOLIS>", singlePolicy),
                            "123456", "1234567890123452")),
       {}},
      {"single policy with a wrong control digit",
       withPatient(replaced(replaced(pacient(), "<VPOLIS>1</VPOLIS><NPOLIS>", singlePolicy),
                            "123456", "1234567890123456")),
       {{"904", "Ошибочный номер полиса: 1234567890123456 ID_PAC=P1"}}},
      {"newborn code with a wrong sex digit",
       withPatient(replaced(pacient(), "<NOVOR>0", "<NOVOR>3150125")),
       {{"903", "Ошибочный формат элементa NOVOR"}}},
      {"newborn code too long but readable",
       withPatient(replaced(pacient(), "<NOVOR>0", "<NOVOR>1150125000")),
       {{"903", "Ошибочный формат элементa NOVOR"}}},
      {"newborn code too long and unreadable",
       withPatient(replaced(pacient(), "<NOVOR>0", "<NOVOR>1234567890")),
       {{"903", "Ошибочный формат элементa NOVOR"}, {"903", "Ошибочный формат элементa NOVOR"}}},
      {"empty newborn code",
       withPatient(replaced(pacient(), "<NOVOR>0</NOVOR>", "<NOVOR></NOVOR>")),
       {{"903", "Ошибочный формат элементa NOVOR"}, {"903", "Ошибочный формат элементa NOVOR"}}},
      {"region not in the book",
       withPatient(replaced(pacient(), "<REGION>09", "<REGION>77")),
       {{"904", "Не найден код: 77 в справочнике F010"}}},
      {"disability group above 4",
       withPatient(pacient("P1", "<INV>5</INV><MSE>1</MSE>")),
       {{"903", "Ошибочный формат элементa INV"}}},
  };
  for (const AccountCase& c : cases) {
    session.ClearJournal();
    readMain(c.body);
    EXPECT_EQ(findings(), c.expected) << c.what;
  }
  session.ClearJournal();
  // MSE was accepted above under version 3.0, so the version in the header decides whether the
  // element is known.
  readMain(withPatient(pacient("P1", "<MSE>1</MSE>")), "2.1");
  EXPECT_EQ(findings(), (std::vector<Finding>{{"901", "Найден неизвестный элемент MSE"}}));
}

TEST_F(RegistryReaders, AnEmptyReferenceTableIsNotInitialised) {
  nsi::MemTable empty("tblF010");
  empty.addField("KOD_TF", nsi::FieldType::Text, 2);
  // Added after the readers were installed, and still the table they consult. Having no rows, it
  // gives a finding of its own before the one for code 09.
  references.addTable(std::move(empty));
  readMain(schet() + kRecord);
  EXPECT_EQ(findings(), (std::vector<Finding>{{"904", "Не инициирован справочник F010"},
                                              {"904", "Не найден код: 09 в справочнике F010"}}));
}

TEST_F(RegistryReaders, ATerritorialArchiveMayLeaveCodesEmpty) {
  session.state().archiveName = "HM090001T09_250101";
  // The position is looked up in a second default header, which works because the arguments here
  // equal the defaults and the texts are identical. CODE_MO remains as an empty element.
  readMain(schet("100.00", {}, "1", "2025").replace(schet().find("090001"), 6, "") + kRecord);
  EXPECT_TRUE(findingsWith("Отсутствуют данные").empty());
  EXPECT_TRUE(findingsWith("CODE_MO").empty());
}

TEST_F(RegistryReaders, AnEmptyCodeOutsideATerritorialArchiveIsMissingData) {
  // The default PLAT, 18 characters long, is cut out so that the empty one from extra is the sole
  // PLAT and no repeated element is reported. The extra text comes later in the header, so the
  // position found in the default text still holds.
  readMain(schet("100.00", "<PLAT></PLAT>").replace(schet().find("<PLAT>09001</PLAT>"), 18, "") +
           kRecord);
  EXPECT_EQ(findings(), (std::vector<Finding>{{"904", "Отсутствуют данные в эелементе"}}));
  EXPECT_EQ(lastRow().colELNAME, "PLAT");
}

// With a name starting with W the header may lack SUMMAV, and no difference from the 100.00 of the
// case is reported.
TEST_F(RegistryReaders, ADocumentFileNeedsNoTotalAndIsNotCompared) {
  const std::string name = "WM090001S09001_250101";
  readMain(schet("") + kRecord, "3.0", name);
  EXPECT_EQ(findings(), std::vector<Finding>{});
}

// FOO is reported under version 3.0, so an empty journal here shows that the body was passed over.
TEST_F(RegistryReaders, FilesOfOtherVersionsAreNotWalkedHere) {
  readMain(schet() + "<FOO/>" + kRecord, "5.0");
  EXPECT_EQ(findings(), std::vector<Finding>{});
}

// Each column comes from a different level: 5 is the N_ZAP of the record, 7 the IDCASE of the
// completed case, and SL the block that holds the faulty KD.
TEST_F(RegistryReaders, RowsCarryTheRecordAndTheCase) {
  readMain(schet() + zap(5, zsl(sl(usl(), "<KD>x</KD>"))));
  ASSERT_EQ(findings(), (std::vector<Finding>{{"903", "Ошибочный формат элементa: KD=x"}}));
  EXPECT_EQ(lastRow().colVALUE, "5");
  EXPECT_EQ(lastRow().colIDCASE, "7");
  EXPECT_EQ(lastRow().colBLNAME, "SL");
  EXPECT_EQ(lastRow().colVALFIELD, "x");
}

}  // namespace
}  // namespace flk::reading::test
