/*
 * Creates the printed protocol as a PDF from a sample registry and judges it from outside, with
 * the pdftotext, pdfinfo and pdffonts tools, which must be installed. The fixture writes the
 * registry into one folder and the report into another, with fixed values for count, date and
 * version, so the text is predictable. Single tests then replace or remove the registry, or leave
 * out the sources, before creating the report.
 */
#include <gtest/gtest.h>

#include <regex>

#include "ProtocolTestSupport.h"
#include "TestFolders.h"
#include "protocol/ReportCreate.h"

namespace flk::protocol {
namespace {

namespace fs = std::filesystem;

std::string collapseBlanks(const std::string& text) {
  // Layout mode pads columns with a varying number of blanks. Line breaks are kept, so an expected
  // text still has to stand on one line.
  return std::regex_replace(text, std::regex("[ \t]+"), " ");
}

std::string pdfText(const fs::path& pdf) {
  // The final dash sends the text to standard output, where it is captured.
  return collapseBlanks(test::commandOutput("pdftotext -layout '" + pdf.string() + "' -"));
}

class PrintedProtocolTest : public ::testing::Test {
 protected:
  PrintedProtocolTest() {
    flk::test::writeFile(work / "HM010001T09001_240101.xml",
                         test::sampleRegistry("<OSN_NSCHET>5</OSN_NSCHET>"));
  }

  ReportResult create(const PrintedProtocolSources& with) {
    // The count 128 and the date are passed in, not read from the registry, and come back on the
    // page as "128" and "09 апреля 2024".
    return ReportCreate(out / "protocol.pdf", work.path(), "HM010001T09001_240101", 128, with,
                        platform::encodeDate(2024, 4, 9));
  }

  flk::test::TempFolder work;
  flk::test::TempFolder out;
  // The name contains quotes, an ampersand and angle brackets, so a report that treats it as
  // markup would lose or change part of it.
  PrintedProtocolSources sources{
      [](const std::string&) { return std::string("ООО 'Здоровье' & <Клиника>"); }, "1.0.0.1"};
};

TEST_F(PrintedProtocolTest, PageHoldsEveryLabelAndValue) {
  const auto result = create(sources);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.path, out / "protocol.pdf");
  const std::string pdf = flk::test::readFile(out / "protocol.pdf");
  EXPECT_TRUE(pdf.starts_with("%PDF-1.7"));

  const std::string text = pdfText(out / "protocol.pdf");
  const char* expected[] = {
      "Протокол",
      "об успешном прохождении форматно-логического контроля реестра счета",
      "ООО 'Здоровье' & <Клиника>(010001)",
      "Вид реестра Исправленный",
      "Имя файла электронного реестра счетов HM010001T09001_240101",
      "Номер счета 77-Б",
      "Дата реестра 05 марта 2024",
      "Отчетный период Март 2024",
      "Сумма 1234.50",
      "Количество случаев 128",
      "Версия утилиты ФЛК 1.0.0.1",
      "Дата проведения ФЛК 09 апреля 2024",
      "должность сотрудника МО подпись дата",
      "должность сотрудника ТФОМС ЗОРН подпись дата",
  };
  // Searches for each line on its own, so the order on the page is not checked.
  for (const char* line : expected) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
  // The pattern is anchored at both ends, so 10 or 11 pages do not pass as one; the "1" is the
  // number of matching lines.
  EXPECT_EQ(test::commandOutput("pdfinfo '" + (out / "protocol.pdf").string() +
                                "' | grep -c '^Pages: *1$'"),
            "1\n");
}

TEST_F(PrintedProtocolTest, FontIsEmbedded) {
  ASSERT_TRUE(create(sources).ok);
  const std::string fonts =
      test::commandOutput("pdffonts '" + (out / "protocol.pdf").string() + "'");
  EXPECT_NE(fonts.find("LiberationSerif"), std::string::npos) << fonts;
  // pdffonts prints yes or no for properties such as embedding, so any "no" in the table fails the
  // test.
  EXPECT_EQ(fonts.find(" no "), std::string::npos) << fonts;
}

TEST_F(PrintedProtocolTest, TheAccountIsFoundBeforeOrAfterTheRecords) {
  ASSERT_TRUE(create(sources).ok);
  const std::string withoutRecords = pdfText(out / "protocol.pdf");
  const std::string registry = test::sampleRegistry("<OSN_NSCHET>5</OSN_NSCHET>");
  const std::string records = "<ZAP><N_ZAP>1</N_ZAP></ZAP><ZAP><N_ZAP>2</N_ZAP></ZAP>";
  // The records go in once at the end of the list and once before the account, so finding it may
  // not depend on its place.
  for (const std::size_t at : {registry.rfind("</ZL_LIST>"), registry.find("<SCHET>")}) {
    flk::test::writeFile(work / "HM010001T09001_240101.xml",
                         registry.substr(0, at) + records + registry.substr(at));
    ASSERT_TRUE(create(sources).ok);
    // Compares with the text of the registry without records: they must add nothing to the page.
    EXPECT_EQ(pdfText(out / "protocol.pdf"), withoutRecords);
  }
}

TEST_F(PrintedProtocolTest, UnknownOrganisationShowsTheCodeOnly) {
  // Empty sources hold no name lookup at all, so this also covers a caller that did not provide
  // one.
  ASSERT_TRUE(create({}).ok);
  const std::string text = pdfText(out / "protocol.pdf");
  // The name is blank but the code in brackets still gets its line.
  EXPECT_NE(text.find("\n (010001)\n"), std::string::npos) << text;
}

TEST_F(PrintedProtocolTest, MissingRegistryFileWritesNothing) {
  fs::remove(work / "HM010001T09001_240101.xml");
  const auto result = create(sources);
  EXPECT_FALSE(result.ok);
  // The caller has to get a reason, and no half-written report may remain.
  EXPECT_FALSE(result.error.empty());
  EXPECT_FALSE(fs::exists(out / "protocol.pdf"));
}

TEST(ReportTarget, PdfFilterAppendsTheExtensionAlways) {
  // A name that already ends in .pdf still gets the extension, giving protocol.pdf.pdf.
  EXPECT_EQ(reportTarget("/out/protocol.pdf", kReportPdfFilter), fs::path("/out/protocol.pdf.pdf"));
  // With this other filter number there is no target at all.
  EXPECT_EQ(reportTarget("/out/protocol", 1), std::nullopt);
}

}  // namespace
}  // namespace flk::protocol
