/*
 * Sets up a check session over a handful of reference rows and supplies the XML text that the
 * reader tests feed to it. The constructor fills the reference tables, installs the readers and
 * creates the work folder; readFile() then writes a file there and has the session read it, and
 * findings() reduces the journal to code and text. The builder functions nest from the service up
 * to the whole file, and their default values agree with each other and with the tables, so a test
 * changes just the part it is about. A changed default therefore has to be checked against both.
 */
#include "ReadingFixture.h"

#include <unistd.h>

#include <fstream>
#include <ostream>
#include <utility>

#include "nsi/NsiPak.h"
#include "reading/ReadingRoads.h"

namespace flk::reading::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Every field is text of width 200, whatever its real type. Values are placed by position, so a
// row must not have more values than there are fields; shorter rows leave the remaining fields
// unset.
nsi::MemTable makeTable(const std::string& name, const std::vector<std::string>& fields,
                        const Rows& rows) {
  nsi::MemTable table(name);
  for (const std::string& field : fields) {
    table.addField(field, nsi::FieldType::Text, 200);
  }
  for (const auto& values : rows) {
    const std::size_t row = table.appendRow();
    for (std::size_t i = 0; i < values.size(); ++i) {
      table.setText(row, static_cast<int>(i), values[i]);
    }
  }
  return table;
}

// The codes used by the builders need a row here, otherwise clean bodies start giving findings:
// REGION 09 is the one entry of tblF010, RSLT 301 is in tblV009 and ISHOD 304 in tblV012. Tests of
// unknown codes rely on the gaps, such as region 77 or sex 3.
void addReferenceTables(nsi::ReferenceData& data) {
  data.addTable(
      makeTable("tblF003", {"MCOD", "ID_PODR"}, {{"090001", "1001"}, {"090002", "2001"}}));
  data.addTable(makeTable("tblF002", {"SMOCOD"}, {{"09001"}}));
  data.addTable(makeTable("tblF008", {"ID"}, {{"1"}, {"2"}, {"3"}}));
  data.addTable(makeTable("tblF010", {"KOD_TF"}, {{"09"}}));
  data.addTable(makeTable("tblF011", {"ID", "RDOCSER", "RDOCNUM"},
                          {{"14", "^\\d{2} \\d{2}$", "^\\d{6}$"}, {"3", "", "(["}}));
  data.addTable(makeTable("tblV005", {"ID"}, {{"1"}, {"2"}}));
  data.addTable(makeTable("tblV006", {"ID"}, {{"1"}, {"2"}, {"3"}, {"4"}}));
  data.addTable(makeTable("tblV008", {"ID"}, {{"2"}, {"12"}, {"13"}, {"21"}, {"31"}, {"32"}}));
  data.addTable(makeTable("tblV014", {"IDFRMP"}, {{"1"}, {"2"}, {"3"}}));
  // Keyed by the field the book's entries are keyed by, not by the format rows' ID.
  data.addTable(makeTable("tblV009", {"IDRMP"}, {{"101"}, {"301"}, {"401"}}));
  data.addTable(makeTable("tblV010", {"IDSP"}, {{"4"}, {"9"}, {"24"}, {"29"}, {"33"}, {"43"}}));
  data.addTable(makeTable("tblV012", {"ID"}, {{"101"}, {"304"}, {"402"}}));
  data.addTable(makeTable("tblV002", {"ID"}, {{"97"}, {"136"}}));
  data.addTable(makeTable("tblV021", {"IDSPEC"}, {{"76"}}));
  data.addTable(makeTable("tblV015", {"RECID", "CODE"}, {{"1", "76"}}));
  data.addTable(makeTable("tblV004_D", {"ID"}, {{"3102"}, {"1122"}}));
  data.addTable(makeTable("tblV017", {"IDDR"}, {{"1"}}));
  data.addTable(makeTable("tblM001", {"ID"}, {{"J06.9"}, {"Z00.0"}, {"C50.1"}}));
  data.addTable(makeTable("tblV001", {"ID", "TYPE"},
                          {{"B01.001.001", "1"}, {"A01.01", "19"}, {"B02.002", "2"}}));
  data.addTable(makeTable("tblV001_M", {"ID", "TYPE"}, {{"KS01", "5"}}));
  data.addTable(makeTable("tblF006", {"ID"}, {{"1"}}));
  data.addTable(makeTable("tblF014", {"ID"}, {{"1"}}));
  auto books = std::make_unique<nsi::TNsiPak>();
  nsi::TNsi licences("K008");
  // This key has the values of the default completed case in order: LPU 090001, PROFIL 97, USL_OK
  // 3 and VIDPOM 13.
  licences.addEntry("090001,97,3,13", {});
  licences.addEntry("090001,97,1,31", {});
  licences.addEntry("090001,136,4,2", {});
  licences.addEntry("090001,97,4,21", {});
  books->setBook(std::move(licences));
  data.setNsiPak(std::move(books));
}

// Counts the fixtures of this process, so each gets its own folder, while the process number in
// the name separates parallel runs.
int fixtureNumber = 0;

}  // namespace

// GoogleTest finds this by argument-dependent lookup and prints the code and text of a finding
// when a comparison fails.
void PrintTo(const Finding& finding, std::ostream* out) {
  *out << finding.code << " " << finding.text;
}

// The members are initialised in the order of their declaration, so sessionHolder has to stay
// ahead of the session reference bound to its object. The tables are filled before the readers are
// installed over them.
ReadingFixture::ReadingFixture()
    : programFolder(
          std::filesystem::temp_directory_path() /
          ("flk-reading-" + std::to_string(getpid()) + "-" + std::to_string(++fixtureNumber))),
      sessionHolder(std::make_unique<shell::CheckSession>(host, programFolder, true)),
      session(*sessionHolder) {
  addReferenceTables(references);
  // The licence book above stands for the licence query of a loaded reference set.
  session.roads.reloadLicences = [](base::RunContext&, const std::string&) {};
  reading = installReadingRoads(session, references);
  // Opening an output stream does not create folders, so readFile() needs this one to exist.
  std::filesystem::create_directories(session.tmpFolder());
  // Set by hand because readFile() goes straight to the file without a BeginCheck. Tests may
  // replace the name afterwards.
  session.state().archiveName = "HM090001S09001_250101";
}

ReadingFixture::~ReadingFixture() {
  // The session has to go first: references is declared after sessionHolder and would otherwise be
  // destroyed while the session still existed. The session reference must not be used after this.
  sessionHolder.reset();
  std::error_code ignored;
  std::filesystem::remove_all(programFolder, ignored);
}

void ReadingFixture::readFile(const std::string& baseName, const std::string& body) {
  const std::string name = baseName + ".xml";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the session opens it. Binary mode keeps the bytes as they were built.
  std::ofstream(session.tmpFolder() / name, std::ios::binary) << body;
  session.readXmlFile(name);
}

// Returns copies in journal order, so tests can compare the whole list, including the order of the
// findings.
std::vector<Finding> ReadingFixture::findings() const {
  std::vector<Finding> result;
  for (const base::JournalRow& row : session.journal().rows()) {
    result.push_back({row.colOSHIB, row.colCOMMENT});
  }
  return result;
}

std::vector<Finding> ReadingFixture::findingsWith(const std::string& fragment) const {
  std::vector<Finding> result;
  for (const Finding& finding : findings()) {
    if (finding.text.find(fragment) != std::string::npos) {
      result.push_back(finding);
    }
  }
  return result;
}

// Fills in just the ID and the title, enough for a main file to refer to the person without a
// personal data file being read first.
void ReadingFixture::addPerson(const std::string& id) {
  const std::size_t row = session.state().tblL.appendRow();
  session.state().tblL.set(row, "ID_PAC", id);
  session.state().tblL.set(row, "TITLE", "ИВАНОВ ИВАН ИВАНОВИЧ");
}

void ReadingFixture::addStaff(const std::string& id) {
  session.state().tblV.set(session.state().tblV.appendRow(), "ID_MED_R", id);
}

// Without a referred file the FILENAME_1 element is left out altogether. The main file tests use
// that form, the person and staff tests name the main file.
std::string registryFile(const std::string& baseName, const std::string& version,
                         const std::string& body, const std::string& referredFile) {
  std::string header = "<ZGLV><VERSION>" + version + "</VERSION><DATE>2025-02-01</DATE><FILENAME>" +
                       baseName + "</FILENAME>";
  if (!referredFile.empty()) {
    header += "<FILENAME_1>" + referredFile + "</FILENAME_1>";
  }
  header += "</ZGLV>";
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZL_LIST>" + header + body + "</ZL_LIST>";
}

// An empty summav omits SUMMAV instead of writing an empty element. The extra text goes last, so
// an element that is already in the header turns up twice, which the repeated NSCHET case makes
// use of.
std::string schet(const std::string& summav, const std::string& extra, const std::string& month,
                  const std::string& year) {
  std::string text = "<SCHET><CODE>1</CODE><CODE_MO>090001</CODE_MO><YEAR>" + year +
                     "</YEAR><MONTH>" + month +
                     "</MONTH><NSCHET>1</NSCHET><DSCHET>2025-01-31</DSCHET><PLAT>09001</PLAT>"
                     "<EMAIL>mo@example.ru</EMAIL><PR_NOV>0</PR_NOV>";
  if (!summav.empty()) {
    text += "<SUMMAV>" + summav + "</SUMMAV>";
  }
  return text + extra + "</SCHET>";
}

std::string pacient(const std::string& id, const std::string& extra) {
  return "<PACIENT><ID_PAC>" + id +
         "</ID_PAC><VPOLIS>1</VPOLIS><NPOLIS>123456</NPOLIS><SMO>09001</SMO><REGION>09</REGION>"
         "<NOVOR>0</NOVOR>" +
         extra + "</PACIENT>";
}

// CODE_MD D1 refers to a staff member, so a test has to load one or call addStaff("D1") first.
std::string usl(const std::string& amount, const std::string& extra, const std::string& codeUsl) {
  return "<USL><NUM>1</NUM><LPU>090001</LPU><PROFIL>97</PROFIL><DET>0</DET>"
         "<DATE_IN>2025-01-10</DATE_IN><DATE_OUT>2025-01-10</DATE_OUT><P_OTK>0</P_OTK>"
         "<DS>J06.9</DS><CODE_USL>" +
         codeUsl + "</CODE_USL><KOL_USL>1</KOL_USL><SUMV_USL>" + amount +
         "</SUMV_USL><PRVS>76</PRVS><CODE_MD>D1</CODE_MD>" + extra + "</USL>";
}

// SUM_M is taken from the argument and not added up from the services, so a test that changes a
// service amount has to pass a matching sum itself.
std::string sl(const std::string& services, const std::string& extra, const std::string& sum) {
  return "<SL><SL_ID>1</SL_ID><PROFIL>97</PROFIL><DET>0</DET><NHISTORY>1</NHISTORY>"
         "<DATE_1>2025-01-10</DATE_1><DATE_2>2025-01-10</DATE_2><DS1>J06.9</DS1>" +
         extra + "<PRVS>76</PRVS><VERS_SPEC>V021</VERS_SPEC><IDDOKT>D1</IDDOKT>" + services +
         "<SUM_M>" + sum + "</SUM_M></SL>";
}

// SUMV is fixed at 100.00, which fits the default SUMMAV of schet() for one case; an account with
// two such cases needs 200.00.
std::string zsl(const std::string& stays, const std::string& extra, const std::string& uslOk,
                const std::string& vidpom, const std::string& forPom) {
  return "<Z_SL><IDCASE>7</IDCASE><IDCASE_MO>7</IDCASE_MO><USL_OK>" + uslOk + "</USL_OK><VIDPOM>" +
         vidpom + "</VIDPOM><FOR_POM>" + forPom +
         "</FOR_POM><STAT>0</STAT><LPU>090001</LPU><DATE_Z_1>2025-01-10</DATE_Z_1>"
         "<DATE_Z_2>2025-01-10</DATE_Z_2><RSLT>301</RSLT><ISHOD>304</ISHOD>" +
         stays + "<IDSP>29</IDSP><SUMV>100.00</SUMV>" + extra + "</Z_SL>";
}

// The HASH goes with policy 123456 and DATE_2, so the default NPOLIS of pacient(), the date here
// and kLegacyHash have to change together.
std::string sluch(const std::string& services, const std::string& extra, const std::string& uslOk,
                  const std::string& vidpom, const std::string& idsp, const std::string& rslt) {
  return "<SLUCH><IDCASE>3</IDCASE><IDCASE_MO>3</IDCASE_MO><USL_OK>" + uslOk + "</USL_OK><VIDPOM>" +
         vidpom +
         "</VIDPOM><FOR_POM>3</FOR_POM><STAT>0</STAT><LPU_POD>1001</LPU_POD><PROFIL>97</PROFIL>"
         "<DET>0</DET><NHISTORY>1</NHISTORY><DATE_1>2016-03-10</DATE_1><DATE_2>2016-03-10</DATE_2>"
         "<DS1>J06.9</DS1><RSLT>" +
         rslt +
         "</RSLT><ISHOD>304</ISHOD><DOLGNOST>1122</DOLGNOST><PRVS>76</PRVS><IDDOKT>D1</IDDOKT>"
         "<IDSP>" +
         idsp + "</IDSP>" + extra + services + "<SUMV>100.00</SUMV><COMENT_P>HASH=" + kLegacyHash +
         "</COMENT_P></SLUCH>";
}

std::string legacyUsl(const std::string& extra, const std::string& codeUsl) {
  // An empty code drops the element, so a test can tell a missing CODE_USL from an empty one.
  const std::string code = codeUsl.empty() ? "" : "<CODE_USL>" + codeUsl + "</CODE_USL>";
  return "<USL><NUM>1</NUM><IDUSL>1</IDUSL><LPU_POD>1001</LPU_POD><PROFIL>97</PROFIL><DET>0</DET>"
         "<DATE_IN>2016-03-10</DATE_IN><DATE_OUT>2016-03-10</DATE_OUT><DS>J06.9</DS>" +
         code +
         "<KOL_USL>1</KOL_USL><DOLGNOST>1122</DOLGNOST><PRVS>1</PRVS>"
         "<CODE_MD>D1</CODE_MD><SUMMA>100.00</SUMMA>" +
         extra + "</USL>";
}

// The text is returned unchanged when the fragment is not found, so the fragment must match the
// builder's output character for character, or the test runs on the default text.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The patient goes before the cases, and number becomes N_ZAP, which the journal rows of the
// record carry.
std::string zap(int number, const std::string& cases, const std::string& patient) {
  return "<ZAP><N_ZAP>" + std::to_string(number) + "</N_ZAP>" + patient + cases + "</ZAP>";
}

}  // namespace flk::reading::test
