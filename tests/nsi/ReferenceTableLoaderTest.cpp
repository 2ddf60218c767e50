/*
 * Reads small XML files into MemTable objects with the three loaders and checks the fields, rows,
 * indexes and messages that result. LoadTableFromXML works out the fields from the file, whether
 * the values are attributes or child elements, and reports trouble through the ShowMessage
 * callback. The loaders for F003 and M001 take no callback and walk a fixed nesting of elements
 * instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "NsiFixture.h"
#include "nsi/ReferenceTableLoader.h"
#include "platform/DateTime.h"

namespace flk::nsi {
namespace {

using test::NsiFixture;

// The sink captures this, so the object must outlive every ShowMessage it gives out. Messages add
// up over several loads.
struct Messages {
  std::vector<std::string> shown;
  ShowMessage sink() {
    return [this](std::string_view caption, std::string_view text) {
      shown.push_back(std::string(caption) + "|" + std::string(text));
    };
  }
};

TEST(LoadTableFromXML, AttributeLayoutWithoutHeader) {
  NsiFixture nsi;
  nsi.write("V005-1.xml", R"(<V005>
      <rec IDPOL="1" POLNAME="м"/>
      <rec IDPOL="2" POLNAME="ж" EXTRA="x"/>
      <rec IDPOL="3" OTHER="y" MORE="z"/></V005>)");
  MemTable table("tblV005");
  Messages messages;
  LoadTableFromXML(table, nsi.nsi(), "V005-*.xml", messages.sink());
  EXPECT_TRUE(messages.shown.empty());
  // The second record is the first with three attributes and sets the fields IDPOL, POLNAME and
  // EXTRA. The third has as many, but its OTHER and MORE are dropped and its POLNAME stays null.
  ASSERT_EQ(table.fieldCount(), 3u);
  EXPECT_EQ(table.fields()[2].name, "EXTRA");
  ASSERT_EQ(table.rowCount(), 3u);
  EXPECT_EQ(table.find("IDPOL", "2")->text("POLNAME"), "ж");
  EXPECT_TRUE(table.isNull(2, 1));
  EXPECT_EQ(table.primaryIndexName(), "IDPOL_index");
}

// DATEEND occurs only in the second record, yet it becomes a field of the whole table and is null
// in the first row. Dates are accepted both as 01.09.2018 and as 2018-09-01, and a field is found
// whatever the case of its name.
TEST(LoadTableFromXML, ElementLayoutUpperCasesFieldsAndLeavesMissingOnesNull) {
  NsiFixture nsi;
  nsi.write("N007.xml", R"(<packet><ZGLV><VERSION>4.6</VERSION></ZGLV>
      <zap><ID_Mrf>1</ID_Mrf><Mrf_NAME>Гистологический тип</Mrf_NAME>
           <DATEBEG>01.09.2018</DATEBEG></zap>
      <zap><ID_Mrf>2</ID_Mrf><DATEBEG>2018-09-01</DATEBEG><DATEEND>31.12.2020</DATEEND></zap>
      </packet>)");
  MemTable table("tblN007");
  Messages messages;
  LoadTableFromXML(table, nsi.nsi(), "N007*.xml", messages.sink());
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(table.fields()[0].name, "ID_MRF");
  EXPECT_EQ(table.fields()[2].type, FieldType::Date);
  EXPECT_EQ(table.fields()[3].name, "DATEEND");
  EXPECT_EQ(table.primaryIndexName(), "ID_MRF_index");
  const auto second = table.find("id_mrf", "2");
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->isNull("MRF_NAME"));
  EXPECT_EQ(second->dateTime("DATEBEG"), platform::encodeDate(2018, 9, 1));
  EXPECT_TRUE(table.isNull(0, table.fieldIndex("DATEEND")));
}

TEST(LoadTableFromXML, UnsupportedVersionIsReportedAndReadByElements) {
  NsiFixture nsi;
  nsi.write("N010-x.xml", R"(<packet><ZGLV><VERSION>3.1</VERSION></ZGLV>
      <zap><ID_Igh>4</ID_Igh></zap></packet>)");
  MemTable table("tblN010");
  Messages messages;
  LoadTableFromXML(table, nsi.nsi(), "N010*.xml", messages.sink());
  // An unsupported version is a warning, not a refusal: one message is shown and the row is loaded
  // all the same.
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0], "Ошибка|Версия (3.1) файла " + (nsi.nsi() / "N010-x.xml").string() +
                                   " не поддерживается утилитой");
  EXPECT_TRUE(table.findRow("ID_IGH", "4"));
}

// A missing file leads to a message and an empty table without an exception, so the caller has to
// look at the row count to notice it.
TEST(LoadTableFromXML, MissingFileIsReportedAndLeavesTheTableEmpty) {
  NsiFixture nsi;
  MemTable table("tblN011");
  Messages messages;
  LoadTableFromXML(table, nsi.nsi(), "N011*.xml", messages.sink());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0],
            "Ошибка|Не найден файл по маске:" + nsi.nsi().string() + "/N011*.xml");
  EXPECT_EQ(table.rowCount(), 0u);
}

TEST(LoadTableFromXML, FederalFilesWithLowerCaseHeader) {
  const std::filesystem::path federal = FLK_FEDERAL_DATA;
  Messages messages;
  MemTable checks("tblQ015");
  LoadTableFromXML(checks, federal, "Q015.xml", messages.sink());
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(checks.rowCount(), 800u);
  const auto check = checks.find("ID_TEST", "003F.00.1330");
  ASSERT_TRUE(check);
  EXPECT_FALSE(check->text("ID_EL").empty());
  EXPECT_FALSE(checks.hasField("TYPE"));

  MemTable economic("tblQ016");
  LoadTableFromXML(economic, federal, "Q016.xml", messages.sink());
  // The same Messages object served the first load without receiving anything, so this single
  // message belongs to Q016, whose 314 rows are read in spite of it.
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].find("Версия (1.9) файла"), std::string::npos);
  EXPECT_EQ(economic.rowCount(), 314u);
  EXPECT_EQ(economic.find("ID_TEST", "001K.00.0010")->text("DESC_TEST"), "Не предусмотрено");
}

// One row joins the attributes of a company with those of its first item2, so ID_PODR is 1 and
// never 2. Company 010001 is left out although it has a unit, and 090002 and 090003 are left out
// because they have none, which leaves one row out of four.
TEST(LoadTableF003FromXML, OnlyTheRegionsUnitsWithTheirFirstItem) {
  NsiFixture nsi;
  nsi.write("F003-1.xml", R"(<packet>
      <medCompany MCOD="090001" NAM_MOP="Больница">
        <PODR><item2 ID_PODR="1" DATE_E="01.01.2030"/><item2 ID_PODR="2"/></PODR></medCompany>
      <medCompany MCOD="010001" NAM_MOP="Чужая"><PODR><item2 ID_PODR="3"/></PODR></medCompany>
      <medCompany MCOD="090002" NAM_MOP="Без подразделений"/>
      <medCompany MCOD="090003" NAM_MOP="Пустая"><PODR/></medCompany></packet>)");
  MemTable table("tblF003");
  LoadTableF003FromXML(table, nsi.nsi(), "F003-*.xml");
  ASSERT_EQ(table.rowCount(), 1u);
  EXPECT_EQ(table.text(0, "MCOD"), "090001");
  EXPECT_EQ(table.text(0, "ID_PODR"), "1");
  EXPECT_EQ(table.text(0, "NAM_MOP"), "Больница");
  EXPECT_EQ(table.text(0, "DATE_E"), "01.01.2030");
  // Unlike LoadTableFromXML, this loader throws when no file matches the mask.
  EXPECT_THROW(LoadTableF003FromXML(table, nsi.nsi(), "F999-*.xml"), std::runtime_error);
}

// Each code element gives at most one row, from its first item2: C50 and C50.1 are read, the
// second item2 is skipped, and the empty code, empty and orphan elements add nothing.
TEST(LoadTableM001FromXML, ReadsTheThirdLevelOfTheTree) {
  NsiFixture nsi;
  nsi.write("M001-tree.xml", R"(<root>
      <class><item>
        <block><item1>
          <code><item2 ID="C50"/></code>
          <code><item2 ID="C50.1"/><item2 ID="ignored"/></code>
          <code/>
        </item1></block>
        <empty/>
      </item></class>
      <orphan/></root>)");
  MemTable table("tblM001");
  LoadTableM001FromXML(table, nsi.nsi(), "M001*.xml");
  ASSERT_EQ(table.rowCount(), 2u);
  EXPECT_EQ(table.text(1, "ID"), "C50.1");
  EXPECT_EQ(table.primaryIndexName(), "ID_index");
}

}  // namespace
}  // namespace flk::nsi
