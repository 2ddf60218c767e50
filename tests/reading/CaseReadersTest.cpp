/*
 * Feeds registry files with one altered detail to the readers and compares the journal's findings
 * with the expected ones. Current files hold completed cases with stays inside them, while legacy
 * files of version 2.1 hold SLUCH blocks. Helpers assemble the XML from nested pieces, and the
 * reading leaves findings in the session journal and counts in its state. Flags and names that
 * influence the reading are set on the session before the file is read.
 */
#include <string>

#include "ReadingFixture.h"

namespace flk::reading::test {
namespace {

const std::string kMainFile = "HM090001S09001_250101";

class CaseReaders : public ReadingFixture {
 protected:
  // Runs before every test, so the person and the staff member are known before any file is read.
  CaseReaders() {
    addPerson("P1");
    addStaff("D1");
  }
  void readMain(const std::string& body, const std::string& name = kMainFile,
                const std::string& version = "3.0") {
    readFile(name, registryFile(name, version, body));
  }
  // Wraps the cases in a single ZAP under an account of the given year and reads them as version
  // 2.1. The year matters because the accepted elements depend on the account's period.
  void readLegacy(const std::string& cases, const std::string& year = "2016",
                  const std::string& name = kMainFile) {
    readMain(schet("100.00", {}, "3", year) + zap(1, cases), name, "2.1");
  }
};

// One row of the table below: a label printed on failure, the file body, and the complete list of
// findings in the order they are reported.
struct CaseCase {
  const char* what;
  std::string body;
  std::vector<Finding> expected;
};

TEST_F(CaseReaders, ReportsEachFaultOfACompletedCase) {
  const std::string referral1 =
      "При плановой медицинской помощи в условиях стационара и дневного стационара, обязательно "
      "заполнение поля \"Код МО, направившей на лечение\" (NPR_MO)";
  const std::string referral2 =
      "При плановой медицинской помощи в условиях стационара и дневного стационара, обязательно "
      "заполнение поля \"Дата направления на лечение\" (NPR_DATE)";
  const std::string urgent1 =
      "При неотложной медицинской помощи в условиях стационара, обязательно заполнение поля "
      "\"Код МО, направившей на лечение\" (NPR_MO)";
  const std::string urgent2 =
      "При неотложной медицинской помощи в условиях стационара, обязательно заполнение поля, "
      "\"Дата направления на лечение\" (NPR_DATE)";
  const std::string noUsl =
      "Не найден блок USL, при условии оказания МП по кодам 3 и 4, поле USL обязательно для "
      "заполнения";
  // A stay without services. It raises no finding of its own in the in-patient cases, so only the
  // referral messages differ between them; out-patient stays without services are reported.
  const std::string inPatientStay = sl("", {}, "100.00");
  // Most bodies start from a valid case and alter one piece of text, but one fault can cause
  // several findings. Removing SUM_M gives three: the element is missing, its empty value cannot
  // be converted, and the account's 100 no longer equals the sum of 0. In the case with two
  // out-patient stays the account is 200.00, so that the total matches and the missing services
  // are the sole findings, one for each stay.
  const CaseCase cases[] = {
      {"planned in-patient care without referral",
       schet() + zap(1, zsl(inPatientStay, {}, "1", "31")),
       {{"904", referral1}, {"904", referral2}}},
      {"urgent in-patient care without referral",
       schet() + zap(1, zsl(inPatientStay, {}, "1", "31", "2")),
       {{"904", urgent1}, {"904", urgent2}}},
      {"planned care with its referral",
       schet() + zap(1, zsl(inPatientStay, "<NPR_MO>090002</NPR_MO><NPR_DATE>2025-01-05</NPR_DATE>",
                            "1", "31")),
       {}},
      {"out-patient stays without services, once per stay",
       schet("200.00") + zap(1, zsl(sl("") + sl(usl()))),
       {{"904", noUsl}, {"904", noUsl}}},
      {"speciality book other than V021",
       schet() + zap(1, zsl(replaced(sl(usl()), "V021", "V015"))),
       {{"904", "Допускается использование только V021"}}},
      {"profile without licence",
       schet() + zap(1, zsl(replaced(sl(usl()), "<PROFIL>97", "<PROFIL>136"))),
       {{"904",
         "Отсутствует лицензия на оказание помощи по профилю 136 для условий оказания 3 и виду МП "
         "13 в случае 7"}}},
      {"stay without its amount",
       schet() + zap(1, zsl(replaced(sl(usl()), "<SUM_M>100.00</SUM_M>", ""))),
       {{"9010", "Отсутствует обязательное поле SUM_M"},
        {"904", "Ошибка преобразования значения элемента SUM_M="},
        {"904", "Общая сумма реестра:100 не совпадает с суммой всех случаев:0"}}},
      {"stay ending after the account date",
       schet() + zap(1, zsl(replaced(sl(usl()), "<DATE_2>2025-01-10", "<DATE_2>2025-02-05"))),
       {{"904", "Ошибочный формат элементa. DATE_2=05.02.2025 > DSCHET=31.01.2025"}}},
      {"result keyed by the book's own field",
       schet() + zap(1, replaced(zsl(sl(usl())), "<RSLT>301", "<RSLT>999")),
       {{"904", "Не найден код 999 в справочнике V009"}}},
      {"group coefficients",
       schet() + zap(1, zsl(sl(usl(),
                               "<KSG_KPG><N_KSG>x</N_KSG><VER_KSG>2025</VER_KSG>"
                               "<KSG_PG>0</KSG_PG><KOEF_Z>1</KOEF_Z><KOEF_UP>1</KOEF_UP>"
                               "<BZTSZ>100.5</BZTSZ><KOEF_D>1</KOEF_D><KOEF_U>1</KOEF_U>"
                               "<SL_K>1</SL_K><SL_KOEF><IDSL>1</IDSL></SL_KOEF></KSG_KPG>"))),
       {{"904", "Не найден справочник V023"},
        {"904", "Не найден справочник K006"},
        {"9010", "Отсутствует обязательное поле Z_SL"}}},
  };
  for (const CaseCase& c : cases) {
    // The journal keeps rows from earlier readings, so it is cleared first; otherwise the findings
    // of one case would show up in the next.
    session.ClearJournal();
    readMain(c.body);
    EXPECT_EQ(findings(), c.expected) << c.what;
  }
}

TEST_F(CaseReaders, AnInsurerMustStatePaymentAndSanctions) {
  // The sender flag has to be set before reading, since it decides which elements the format
  // requires.
  session.state().fromSmo = true;
  readMain(schet() + zap(1, zsl(sl(usl()))));
  EXPECT_EQ(findings(), (std::vector<Finding>{{"9010", "Отсутствует обязательное поле OPLATA"},
                                              {"9010", "Отсутствует обязательное поле SUMP"},
                                              {"9010", "Отсутствует обязательное поле SAN_KIT"}}));
  // The finding names the block that lacks the element, which here is the completed case and not
  // the stay inside it.
  EXPECT_EQ(lastRow().colELNAME, "Z_SL");
}

TEST_F(CaseReaders, ADispensaryRegistryMustStateRefusalAndResult) {
  // The body is an ordinary valid case; the file name alone turns it into a dispensary registry
  // with stricter requirements. P_OTK is expected twice although the file has one case with one
  // stay, so the repeated line must stay.
  const std::string name = "QM090001S09001_250101";
  readMain(schet() + zap(1, zsl(sl(usl()))), name);
  EXPECT_EQ(findings(), (std::vector<Finding>{{"9010", "Отсутствует обязательное поле P_OTK"},
                                              {"9010", "Отсутствует обязательное поле P_OTK"},
                                              {"9010", "Отсутствует обязательное поле RSLT_D"}}));
}

TEST_F(CaseReaders, ALegacyCaseIsCountedAndIdentified) {
  readLegacy(sluch(legacyUsl()));
  EXPECT_EQ(findings(), std::vector<Finding>{});
  EXPECT_EQ(session.state().numSluch, 1);
  // The size is asserted before front() is used, because front() on an empty table is undefined.
  ASSERT_EQ(reading->recordTables().chekSluchTbl.size(), 1u);
  const SluchRow& row = reading->recordTables().chekSluchTbl.front();
  EXPECT_EQ(row.USL_OK, "3");
  EXPECT_EQ(row.USL_COUNT, 1);
  EXPECT_EQ(row.NPOLIS, "123456");
}

TEST_F(CaseReaders, LegacyRowsFollowTheAccountPeriodAndTheArchive) {
  // P_PER is not part of the format for the account's period in 2016, so it is reported as unknown
  // and not as a wrong value.
  readLegacy(sluch(legacyUsl(), "<P_PER>1</P_PER>"));
  EXPECT_EQ(findings(), (std::vector<Finding>{{"901", "Найден неизвестный элемент P_PER"}}));

  session.ClearJournal();
  // The archive name is set along with the file name and the later year, because the TAL_ elements
  // are required only for such an archive in a late enough period. Filtering by "TAL_" keeps the
  // check independent of other findings in this reading.
  session.state().archiveName = "ZM090001S09001_170101";
  readLegacy(sluch(legacyUsl()), "2017", "ZM090001S09001_170101");
  EXPECT_EQ(findingsWith("TAL_"),
            (std::vector<Finding>{{"9010", "Отсутствует обязательное поле TAL_D"},
                                  {"9010", "Отсутствует обязательное поле TAL_P"}}));
}

TEST_F(CaseReaders, ADepartmentMustBelongToTheAccountsOrganisation) {
  // The unaltered case with department 1001 passes in the tests above. Changing it to 2001 leaves
  // a valid element whose department does not belong to organisation 090001, so one finding is
  // expected.
  readLegacy(replaced(sluch(legacyUsl()), "<LPU_POD>1001", "<LPU_POD>2001"));
  EXPECT_EQ(findings(),
            (std::vector<Finding>{
                {"904", "LPU_POD не соответствует коду МО. LPU_POD=2001 CODE_MO=090001"}}));
}

TEST_F(CaseReaders, AnInPatientLegacyCaseCountsItsGroups) {
  // Each copy of this service carries its own CODE_MES1, so joining two of them puts two groups
  // into one case.
  const std::string group = legacyUsl("<CODE_MES1>KS01</CODE_MES1>", "");
  readLegacy(sluch(group + group, "<PODR>1</PODR>", "1", "31", "33", "101"));
  // One SLUCH block was read, yet the counter is 2: an in-patient case is counted by its groups,
  // while the out-patient case above counted as 1. The same number appears at the end of the
  // message below.
  EXPECT_EQ(session.state().numSluch, 2);
  EXPECT_EQ(findingsWith("КСГ"),
            (std::vector<Finding>{
                {"904",
                 "Не допускается более одной КСГ в одном случае оказания МП. Количество КСГ в "
                 "случе:2"}}));
}

}  // namespace
}  // namespace flk::reading::test
