/*
 * Supplies what a test needs to run the whole check on one document and look at the rows it
 * writes. makeBooks builds the reference books, the three registry functions give XML texts whose
 * codes agree with those books, and CheckFixture adds the patient, the doctor, the region and a
 * recording journal. check() builds a TFlkZorn200 over these members, sets it up and executes it;
 * the rows then wait in journal_. The document, coming from DocumentFixture, has to be loaded
 * before check() is called. Books, registries, patient and doctor depend on each other's values,
 * so a code changed in one place usually has to change elsewhere too.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DocumentFixture.h"
#include "logic/Dates.h"
#include "nsi/NsiPak.h"
#include "zorn200/FlkZorn200.h"

namespace flk::zorn200::test {

// One journal entry as plain strings, so it stays readable after the document has been changed or
// released.
struct Row {
  std::string text;
  int code = 0;
  std::string codest;
  std::string element;
  std::string path;
};

// Keeps every row a check writes, with the element it was attributed to.
class RecordingJournal : public FlkJournal {
 public:
  // Only remembers the node. A row is attributed to whichever node was set last before writeLog,
  // and the node stays in force for later rows until another one replaces it.
  void SetCurrentNode(xml::Node node) override { node_ = node; }
  void writeLog(const std::string& text, base::JournalCode code, const base::LogicalControl*,
                const std::string& ACodest) override {
    // With a null node both element and path are left empty, which is how a row that belongs to no
    // element shows up. The control pointer is ignored.
    rows.push_back({text, base::journalCodeNumber(code), ACodest, node_ ? node_.name() : "",
                    node_ ? xml::path(node_) : ""});
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> result;
    for (const Row& row : rows) {
      result.push_back(row.text);
    }
    return result;
  }
  // Grows with each write and is not emptied by check(), so a second check in the same test
  // appends to the rows of the first.
  std::vector<Row> rows;

 private:
  xml::Node node_;
};

using fixture::makeBook;

// The books a small registry of the tests refers to.
inline std::unique_ptr<nsi::TNsiPak> makeBooks() {
  auto pak = std::make_unique<nsi::TNsiPak>();
  // The codes in these books cover those of the valid registries: 090001 is their LPU, and 090002
  // is the referring NPR_MO of the high-tech one. A new code in a registry text needs an entry
  // here as well.
  pak->setBook(makeBook("F003", {"090001", "090002"}));
  pak->setBook(makeBook("F002", {"09001", "12345"}));
  pak->setBook(makeBook("F008", {"1", "2", "3"}));
  pak->setBook(makeBook("F011", {"14"}));
  pak->setBook(makeBook("V006", {"1", "2", "3", "4"}));
  pak->setBook(makeBook("V008", {"13", "31", "32"}));
  pak->setBook(makeBook("V014", {"1", "2", "3"}));
  pak->setBook(makeBook("V009", {"301", "101"}));
  pak->setBook(makeBook("V012", {"304", "101", "102"}));
  pak->setBook(makeBook("V002", {"97", "100", "136"}));
  pak->setBook(makeBook("V021", {"2", "72", "76", "97"}));
  // Services with their V001 type; type 19 stands for a whole appeal.
  nsi::TNsi services("V001");
  for (const auto& [code, type] : {std::pair{"B01.026.001", 19}, std::pair{"B01.047.001", 0},
                                   std::pair{"A16.20.001", 0}, std::pair{"A16.04.021.010", 0}}) {
    // Each code gets a fresh record because addEntry takes it by move. Both period dates are left
    // out, so the service is not tied to any dates.
    nsi::TNsiRecord entry;
    nsi::AddPeriod(entry, std::nullopt, std::nullopt);
    entry.TypeUsl = type;
    services.addEntry(code, std::move(entry));
  }
  pak->setBook(std::move(services));
  pak->setBook(makeBook("V025", {"1.0", "1.1", "1.2", "1.3", "2.5", "3.0"}));
  pak->setBook(makeBook("V020", {"6", "7", "71", "74"}));
  pak->setBook(makeBook("V027", {"1", "2", "3"}));
  pak->setBook(makeBook("T054", {"A16.20.001"}));
  pak->setBook(makeBook("V016", {"ДВ4", "ДВ2", "ОПВ", "ДС1"}));
  pak->setBook(makeBook("V017", {"1", "2", "3"}));
  pak->setBook(makeBook("V018", {"09.00.1.001"}));
  pak->setBook(makeBook("V019", {"451"}));
  // Diagnoses of emergency care only.
  pak->setBook(makeBook("T052", {"S06.0"}));
  // Each key joins four values with commas and no spaces, in the order LPU, PROFIL, USL_OK,
  // VIDPOM. The valid main registry gives 090001,97,3,13 and the high-tech one 090001,100,1,32.
  // The key with 31 matches the main registry once its VIDPOM is changed to 31.
  pak->setBook(makeBook("K008", {"090001,97,3,13", "090001,97,3,31", "090001,100,1,32"}));
  nsi::TNsi m001("M001");
  for (const char* code :
       {"J06.9", "I10", "J06", "Z01.1", "P07.1", "U07.1", "S06.0", "M17.1", "Z00.0"}) {
    nsi::TNsiRecord entry;
    nsi::AddPeriod(entry, std::nullopt, std::nullopt);
    m001.addEntry(code, std::move(entry));
  }
  nsi::TNsiRecord expired;
  // A00.1 is the one diagnosis with a dated period, bounded by 31 December 2020, well before the
  // cases of May 2024.
  nsi::AddPeriod(expired, logic::dateOf(2020, 12, 31), std::nullopt);
  m001.addEntry("A00.1", std::move(expired));
  nsi::TNsiRecord lower;
  nsi::AddPeriod(lower, std::nullopt, std::nullopt);
  // With the lower-case spelling listed too, a row about j06.9 cannot be put down to the code
  // being absent from M001.
  m001.addEntry("j06.9", std::move(lower));
  // The book is moved into the pack, so entries have to be added before this line.
  pak->setBook(std::move(m001));
  return pak;
}

// A main registry of a medical organisation for May 2024 that passes every check built here.
// Patients born after this day are children when the case of the valid registry starts.
inline constexpr std::string_view kChildBornAfter = "2006-05-02";

// Several values have to agree. The sum 100.50 runs from SUMMAV through SUMV and SUM_M to
// SUMV_USL, ID_PAC 1 is the patient in personTable_, and IDDOKT and CODE_MD 1 are the doctor in
// staff_. The case starts on 2 May 2024, eighteen years after kChildBornAfter: a patient born on 2
// May 2006 is just 18, one born a day later is still 17. Tests replace pieces of this text
// literally, so the spelling and spacing of tags matter.
inline std::string validRegistry() {
  return R"(<ZL_LIST>
<ZGLV><VERSION>4.0</VERSION><DATA>2024-06-01</DATA><FILENAME>HM090001T09_24051</FILENAME><SD_Z>1</SD_Z></ZGLV>
<SCHET><CODE>1</CODE><CODE_MO>090001</CODE_MO><YEAR>2024</YEAR><MONTH>5</MONTH><NSCHET>1</NSCHET>
<DSCHET>2024-06-01</DSCHET><PR_NOV>0</PR_NOV><SUMMAV>100.50</SUMMAV></SCHET>
<ZAP><N_ZAP>1</N_ZAP><PR_NOV>0</PR_NOV>
<PACIENT><ID_PAC>1</ID_PAC><VPOLIS>3</VPOLIS><ENP>7700000000000008</ENP><SMO>09001</SMO><NOVOR>0</NOVOR></PACIENT>
<Z_SL><IDCASE>1</IDCASE><IDCASE_MO>1</IDCASE_MO><USL_OK>3</USL_OK><VIDPOM>13</VIDPOM><FOR_POM>3</FOR_POM>
<STAT>1</STAT><LPU>090001</LPU><DATE_Z_1>2024-05-02</DATE_Z_1><DATE_Z_2>2024-05-03</DATE_Z_2>
<RSLT>301</RSLT><ISHOD>304</ISHOD>
<SL><SL_ID>1</SL_ID><PROFIL>97</PROFIL><DET>0</DET><P_CEL>1.2</P_CEL><NHISTORY>1</NHISTORY><DATE_1>2024-05-02</DATE_1>
<DATE_2>2024-05-03</DATE_2><DS1>J06.9</DS1><C_ZAB>1</C_ZAB><PRVS>76</PRVS><VERS_SPEC>V021</VERS_SPEC><DOLGNOST>1</DOLGNOST>
<IDDOKT>1</IDDOKT><TARIF>100.50</TARIF><SUM_M>100.50</SUM_M>
<USL><IDSERV>1</IDSERV><LPU>090001</LPU><PROFIL>97</PROFIL><DET>0</DET><DATE_IN>2024-05-02</DATE_IN>
<DATE_OUT>2024-05-03</DATE_OUT><DS>J06.9</DS><CODE_USL>B01.026.001</CODE_USL><KOL_USL>1</KOL_USL>
<TARIF>100.50</TARIF><SUMV_USL>100.50</SUMV_USL><MR_USL_N><MR_N>1</MR_N><PRVS>76</PRVS><CODE_MD>1</CODE_MD></MR_USL_N></USL>
</SL><IDSP>29</IDSP><SUMV>100.50</SUMV></Z_SL></ZAP>
</ZL_LIST>)";
}

// A registry of dispensary examinations (first stage of adults) for May 2024 that passes every
// check built here.
inline std::string validDispensaryRegistry() {
  // Unlike the main registry it has DISP in SCHET and RSLT_D in place of RSLT, and no USL_OK,
  // FOR_POM or profile. A test has to pass check() the matching file name, since the default is
  // that of a main file.
  return R"(<ZL_LIST>
<ZGLV><VERSION>3.1</VERSION><DATA>2024-06-01</DATA><FILENAME>DPM090001T09_24051</FILENAME><SD_Z>1</SD_Z></ZGLV>
<SCHET><CODE>1</CODE><CODE_MO>090001</CODE_MO><YEAR>2024</YEAR><MONTH>5</MONTH><NSCHET>1</NSCHET>
<DSCHET>2024-06-01</DSCHET><SUMMAV>100.50</SUMMAV><DISP>ДВ4</DISP></SCHET>
<ZAP><N_ZAP>1</N_ZAP><PR_NOV>0</PR_NOV>
<PACIENT><ID_PAC>1</ID_PAC><VPOLIS>3</VPOLIS><NPOLIS>0966861940481119</NPOLIS><SMO>09001</SMO><NOVOR>0</NOVOR></PACIENT>
<Z_SL><IDCASE>1</IDCASE><VIDPOM>13</VIDPOM><LPU>090001</LPU><VBR>0</VBR><DATE_Z_1>2024-05-02</DATE_Z_1>
<DATE_Z_2>2024-05-03</DATE_Z_2><P_OTK>0</P_OTK><RSLT_D>2</RSLT_D>
<SL><SL_ID>1</SL_ID><NHISTORY>1</NHISTORY><DATE_1>2024-05-02</DATE_1><DATE_2>2024-05-03</DATE_2>
<DS1>Z00.0</DS1><PR_D_N>3</PR_D_N><TARIF>100.50</TARIF><SUM_M>100.50</SUM_M>
<USL><IDSERV>1</IDSERV><LPU>090001</LPU><DATE_IN>2024-05-02</DATE_IN><DATE_OUT>2024-05-03</DATE_OUT>
<P_OTK>0</P_OTK><CODE_USL>B01.026.001</CODE_USL><TARIF>100.50</TARIF><SUMV_USL>100.50</SUMV_USL></USL>
</SL><IDSP>30</IDSP><SUMV>100.50</SUMV></Z_SL></ZAP>
</ZL_LIST>)";
}

// A registry of high-tech care for May 2024 that passes every check built here.
inline std::string validHighTechRegistry() {
  // The stay runs from 10 to 18 May, which makes the 8 bed days of KD_Z. The referral of 2 May
  // comes before the start, TAL_P falls on the start day, and the service of 11 May lies inside
  // the stay. The service costs 0.00, so the whole 181234.00 is carried by SUM_M, SUMV and SUMMAV.
  return R"(<ZL_LIST>
<ZGLV><VERSION>3.1</VERSION><DATA>2024-06-01</DATA><FILENAME>TM090001T09_24051</FILENAME><SD_Z>1</SD_Z></ZGLV>
<SCHET><CODE>1</CODE><CODE_MO>090001</CODE_MO><YEAR>2024</YEAR><MONTH>5</MONTH><NSCHET>1</NSCHET>
<DSCHET>2024-06-01</DSCHET><PR_NOV>0</PR_NOV><SUMMAV>181234.00</SUMMAV></SCHET>
<ZAP><N_ZAP>1</N_ZAP><PR_NOV>0</PR_NOV>
<PACIENT><ID_PAC>1</ID_PAC><VPOLIS>3</VPOLIS><NPOLIS>0966861940481119</NPOLIS><SMO>09001</SMO><NOVOR>0</NOVOR></PACIENT>
<Z_SL><IDCASE>1</IDCASE><IDCASE_MO>1</IDCASE_MO><USL_OK>1</USL_OK><VIDPOM>32</VIDPOM><FOR_POM>3</FOR_POM>
<STAT>1</STAT><NPR_MO>090002</NPR_MO><NPR_DATE>2024-05-02</NPR_DATE><LPU>090001</LPU>
<DATE_Z_1>2024-05-10</DATE_Z_1><DATE_Z_2>2024-05-18</DATE_Z_2><KD_Z>8</KD_Z><RSLT>101</RSLT><ISHOD>102</ISHOD>
<SL><SL_ID>1</SL_ID><VID_HMP>09.00.1.001</VID_HMP><METOD_HMP>451</METOD_HMP><GRUP_HGR>12</GRUP_HGR>
<PROFIL>100</PROFIL><PROFIL_K>74</PROFIL_K><DET>0</DET><TAL_D>2024-04-19</TAL_D>
<TAL_NUM>09.2024.00001.001</TAL_NUM><TAL_P>2024-05-10</TAL_P><NHISTORY>20000/24</NHISTORY>
<DATE_1>2024-05-10</DATE_1><DATE_2>2024-05-18</DATE_2><DS1>M17.1</DS1><C_ZAB>3</C_ZAB><PRVS>72</PRVS>
<VERS_SPEC>V021</VERS_SPEC><DOLGNOST>130</DOLGNOST><IDDOKT>1</IDDOKT><TARIF>181234.00</TARIF><SUM_M>181234.00</SUM_M>
<USL><IDSERV>1</IDSERV><LPU>090001</LPU><PROFIL>100</PROFIL><DET>0</DET><DATE_IN>2024-05-11</DATE_IN>
<DATE_OUT>2024-05-11</DATE_OUT><DS>M17.1</DS><CODE_USL>A16.04.021.010</CODE_USL><KOL_USL>1</KOL_USL>
<SUMV_USL>0.00</SUMV_USL><PRVS>72</PRVS><CODE_MD>1</CODE_MD></USL>
</SL><IDSP>33</IDSP><SUMV>181234.00</SUMV></Z_SL></ZAP>
</ZL_LIST>)";
}

// A logical check of one document with the test books, as the check run makes it for a main file.
class CheckFixture : public fixture::DocumentFixture {
 protected:
  // The doctor's row is added here because staff_ starts with a column and no rows. Its value 1
  // matches IDDOKT in the valid registries.
  CheckFixture() : books_(makeBooks()) { staff_.set(staff_.appendRow(), "ID_MED_R", "1"); }

  // Runs the check as the reader does for a main registry file.
  bool check(const std::string& fileName = "HM090001T09_24051", bool mainFile = true) {
    // A new object is built on each call, so changes a test makes to persons_, books_, region_ or
    // the document beforehand take effect.
    flk_ = std::make_unique<TFlkZorn200>("", fileName, document_.get(), persons_, books_.get(),
                                         logic::TCallbFlkProgress{}, journal_);
    // With mainFile false the check runs without these two calls, leaving its variables and region
    // as the constructor made them.
    if (mainFile) {
      flk_->InitVars();
      flk_->SetRegionCode(region_);
    }
    flk_->SetVTbl(&staff_);
    // This is the machine's clock and not a fixed day, so a rule that compares with today sees a
    // different date from run to run. Doctors and time must be in place before ExecuteFLK.
    flk_->SetCurrentDateTime(platform::now());
    return flk_->ExecuteFLK();
  }
  std::vector<std::string> texts() const { return journal_.texts(); }

  std::unique_ptr<nsi::TNsiPak> books_;
  // The patient of the valid registry.
  logic::PersonalTable personTable_ = [] {
    logic::PersonalTable table;
    // ID matches ID_PAC, document type 14 is in book F011, and the birth date makes the patient 44
    // at the start of the case, in line with DET 0.
    table.append({{"ID", "1"},
                  {"FAM", "Иванов"},
                  {"IM", "Иван"},
                  {"OT", "Иванович"},
                  {"W", "1"},
                  {"DR", "1980-01-15"},
                  {"DOCTYPE", "14"}});
    return table;
  }();
  // check() passes this pointer on, so a test can point it at another table and leave personTable_
  // alone.
  const logic::PersonalTable* persons_ = &personTable_;
  // The reader always checks as the served region; other regions run rules of their own.
  logic::Region region_ = logic::kServedRegion;
  // The doctor of the valid registry.
  base::WorkTable staff_{{"ID_MED_R"}};
  RecordingJournal journal_;
  // Declared last and therefore destroyed first, while the books, tables and journal it was given
  // still exist.
  std::unique_ptr<TFlkZorn200> flk_;
};

}  // namespace flk::zorn200::test
