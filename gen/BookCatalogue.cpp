/*
 * Describes the files of a generated reference set: each row joins a book or table name with its
 * file name, layout, encoding and a function that returns the entries. Building a list only stores
 * these functions; the entries are made when a caller runs one with the set's options. Many rows
 * use a small lambda that turns a shared code list into entries under the field names of that
 * book. The two fixed lists are built once and shared, while the oncology rows are made anew on
 * each call and get their file names from a separate function.
 */
#include "gen/BookCatalogue.h"

namespace flk::gen {

// The list is built at the first call, and the returned reference stays valid until the program
// ends. The lambdas here ignore the options they are given, so their rows have the same content
// for every set; only the named functions can vary with the options.
const std::vector<BookFile>& bookFiles() {
  using codes::Code;
  // File names are given in full because they do not follow from the book name: M001 is in MKB.XML
  // and V022 in REF_V022, with no extension. Upper and lower case matter too on a case-sensitive
  // file system.
  static const std::vector<BookFile> files = {
      {"F002", "F002.xml", Layout::Elements, FileEncoding::Cp1251, "2.1", insurerEntries},
      {"F004", "F004-621_2015_12_07_12_16.XML", Layout::Elements, FileEncoding::Cp1251, "1.0",
       [](const auto&) { return expertEntries(false); }},
      {"F006", "F006-0_2012_09_15_00_00.XML", Layout::Elements, FileEncoding::Cp1251, "1.0",
       [](const auto&) { return expertEntries(true); }},
      {"F008",
       "F008-0_2012_09_15_00_00.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       [](const auto&) {
         // This row starts its period with D_BEGIN, where F014 has DATE_BEG and V010 has DATEBEG.
         // Check the date names when copying a row.
         return classifier(codes::policyTypes(), "ID", "NAME", "D_BEGIN", "DATE_END");
       }},
      {"F011",
       "F011-30_2015_02_09_02_11.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       documentEntries},
      {"F014",
       "F014.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       [](const auto&) {
         // The sixth argument, where V010 passes a second field name for the code, is left empty
         // here only to reach the seventh.
         return classifier(codes::refusalReasons(), "ID", "NAME", "DATE_BEG", "DATE_END", {}, "45");
       }},
      {"M001", "MKB.XML", Layout::EntriesForm, FileEncoding::Cp1251, {}, mkbEntries},
      {"M002",
       "1.2.643.5.1.13.13.99.2.734.xml",
       Layout::EntriesForm,
       FileEncoding::Utf8,
       {},
       icdOidEntries},
      {"T052", "T052.xml", Layout::Elements, FileEncoding::Cp1251, "1.0",
       [](const auto&) {
         // The layout does not decide the date names: this row has Layout::Elements with DATE_BEG,
         // while V016 has the same layout with DATEBEG.
         return classifier(codes::emergencyDiagnoses(), "CODEST", "NAME", "DATE_BEG", "DATE_END");
       }},
      {"T054", "T054.xml", Layout::Elements, FileEncoding::Cp1251, "1.0",
       [](const auto&) {
         return classifier(codes::deviceServices(), "CODEST", "NAME", "DATE_BEG", "DATE_END");
       }},
      {"1.2.643.5.1.13.13.11.1079",
       "1.2.643.5.1.13.13.11.1079.xml",
       Layout::EntriesForm,
       FileEncoding::Utf8,
       {},
       [](const auto&) {
         // The codes are listed in place instead of coming from a shared list, and they go under
         // RZN, where the next two books use ID.
         return oidEntries(
             "RZN", {{"151280", "Стент коронарный"}, {"136240", "Эндопротез коленного сустава"}});
       }},
      {"1.2.643.5.1.13.13.11.1358",
       "1.2.643.5.1.13.13.11.1358.xml",
       Layout::EntriesForm,
       FileEncoding::Utf8,
       {},
       [](const auto&) {
         return oidEntries("ID", {{"1", "мг"}, {"2", "мл"}, {"3", "ЕД"}});
       }},
      {"1.2.643.5.1.13.13.11.1468",
       "1.2.643.5.1.13.13.11.1468.xml",
       Layout::EntriesForm,
       FileEncoding::Utf8,
       {},
       [](const auto&) {
         return oidEntries("ID", {{"1", "Внутривенный"}, {"2", "Пероральный"}, {"3", "Подкожный"}});
       }},
      {"V001", "V001-.XML", Layout::Attributes, FileEncoding::Cp1251, {}, serviceEntries},
      {"V001_M",
       "V001_M.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       [](const auto&) {
         // The call is given no TYPE field, so it is appended afterwards. The loop must take each
         // entry by reference, or the field would go into a copy and be lost.
         auto out = classifier(codes::standards(), "ID", "NAME", "DATE_BEG", "DATE_END");
         for (auto& entry : out) {
           entry.emplace_back("TYPE", "0");
         }
         return out;
       }},
      {"V002",
       "V002-1549_2018_01_15_01_15.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       profileEntries},
      {"V004",
       "V004-52_2015_05_22_05_11.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       [](const auto&) {
         // The table tblV004_D is made from the same posts, so a code added there appears in both
         // files, though the start and end dates have other field names.
         return classifier(codes::posts(), "ID", "NAME", "DATE_BEG", "DATE_END");
       }},
      {"V006",
       "V006-0_2012_09_15_00_00.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       [](const auto&) {
         return classifier(codes::conditions(), "ID", "NAME", "DATE_BEG", "DATE_END");
       }},
      {"V008",
       "V008-19_2014_07_07_07_08.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       [](const auto&) {
         return classifier(codes::kindsOfCare(), "ID", "NAME", "DATE_BEG", "DATE_END", {}, "5");
       }},
      // The book reads IDRMP and IDSP; the format reading looks the same codes up by ID.
      {"V009", "V009.XML", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return resultEntries(codes::results(), "IDRMP", "RMPNAME", "DATEBEG", "ID");
       }},
      {"V010", "V010-76_2014_07_25_07_16.XML", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::paymentMethods(), "IDSP", "SPNAME", "DATEBEG", "DATEEND", "ID");
       }},
      {"V012",
       "V012-0_2012_09_15_00_00.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       [](const auto&) { return resultEntries(codes::outcomes(), "ID", "NAME", "DATE_BEG", {}); }},
      {"V014",
       "V014-0_2012_09_15_00_00.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       [](const auto&) {
         return classifier(codes::formsOfCare(), "IDFRMP", "FRMPNAME", "DATE_BEG", "DATE_END");
       }},
      {"V015",
       "V015-339_2014_05_22_05_12.XML",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       oldSpecialityEntries},
      {"V016", "V016-0_2012_09_15_00_00.XML", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::dispensaryKinds(), "IDDT", "DTNAME", "DATEBEG", "DATEEND");
       }},
      {"V017", "V017.XML", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::dispensaryResults(), "IDDR", "DRNAME", "DATEBEG", "DATEEND");
       }},
      {"V018", "V018.XML", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::highTechKinds(), "IDHVID", "HVIDNAME", "DATEBEG", "DATEEND");
       }},
      {"V019", "V019.XML", Layout::Elements, FileEncoding::Cp1251, "2.1", highTechMethodEntries},
      {"V020", "V020.xml", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::bedProfiles(), "IDK_PR", "K_PRNAME", "DATEBEG", "DATEEND");
       }},
      {"V021", "V021.xml", Layout::Elements, FileEncoding::Utf8, "4.1",
       [](const auto&) {
         return classifier(codes::specialities(), "IDSPEC", "SPECNAME", "DATEBEG", "DATEEND", {},
                           "299");
       }},
      {"V022", "REF_V022", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         // Uses the same list and field names as V021, so a new speciality reaches both books. The
         // rows still differ: V021 is in UTF-8 and passes a seventh argument.
         return classifier(codes::specialities(), "IDSPEC", "SPECNAME", "DATEBEG", "DATEEND");
       }},
      {"V023", "V023.xml", Layout::Elements, FileEncoding::Cp1251, "2.1", tariffGroupEntries},
      {"V024", "V024.xml", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::extraCriteria(), "IDDKK", "DKKNAME", "DATEBEG", "DATEEND");
       }},
      {"V025", "V025.xml", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::visitPurposes(), "IDPC", "N_PC", "DATEBEG", "DATEEND");
       }},
      {"V026", "V026.xml", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::clinicalGroups(), "K_KPG", "N_KPG", "DATEBEG", "DATEEND");
       }},
      {"V027", "V027.xml", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::diseaseCharacters(), "IDCZ", "N_CZ", "DATEBEG", "DATEEND");
       }},
      {"V028", "V028.xml", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::referralKinds(), "IDVN", "N_VN", "DATEBEG", "DATEEND");
       }},
      {"V029", "V029.xml", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::examinationMethods(), "IDMET", "N_MET", "DATEBEG", "DATEEND");
       }},
      {"V031", "V031.xml", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         // The array is static constexpr, so one copy serves every call of the lambda.
         static constexpr std::array rows{Code{"1", "Противоопухолевые препараты"},
                                          Code{"2", "Препараты сопроводительной терапии"}};
         // XML names are case-sensitive, so the mixed case of DrugGroupCode and DrugGroupName has
         // to be kept exactly.
         return classifier(rows, "DrugGroupCode", "DrugGroupName", "DATEBEG", "DATEEND");
       }},
      {"V032", "V032.xml", Layout::Elements, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         static constexpr std::array rows{Code{"sh0001", "Схема лекарственной терапии 1"}};
         return classifier(rows, "ScheDrugGrCd", "Name", "DATEBEG", "DATEEND");
       }},
  };
  return files;
}

// Holds the rows named after tables, built once like the book list. Some names carry the prefix
// tbl and others do not, and the prefix is no part of the file name: tblF010 is in F010.xml.
// Layouts are mixed, so a new row must state its own.
const std::vector<BookFile>& tableFiles() {
  static const std::vector<BookFile> files = {
      {"tblV004_D", "V004_D-1_2019_01_01_00_00.xml", Layout::Regional, FileEncoding::Cp1251, "1.0",
       [](const auto&) { return classifier(codes::posts(), "ID", "NAME", "DATEBEG", "DATEEND"); }},
      {"tblV005",
       "V005-0_2012_09_15_00_00.xml",
       Layout::Attributes,
       FileEncoding::Cp1251,
       {},
       [](const auto&) { return classifier(codes::sexes(), "ID", "NAME", "DATEBEG", "DATEEND"); }},
      {"tblF010", "F010.xml", Layout::Elements, FileEncoding::Cp1251, "2.1", territoryEntries},
      {"tblK006", "K006.xml", Layout::Regional, FileEncoding::Cp1251, "2.1",
       [](const auto&) {
         return classifier(codes::coefficients(), "CODE", "NAME", "DATEBEG", "DATEEND");
       }},
      {"T001", "T001.xml", Layout::Regional, FileEncoding::Cp1251, "1.0", highTechDiagnosisEntries},
      {"T002", "T002.xml", Layout::Regional, FileEncoding::Cp1251, "1.0", highTechKindEntries},
      {"T003", "T003.xml", Layout::Regional, FileEncoding::Cp1251, "1.0", highTechProfileEntries},
      {"T006", "T006.xml", Layout::Regional, FileEncoding::Cp1251, "1.0", profileSexEntries},
      {"T014", "T014.xml", Layout::Regional, FileEncoding::Cp1251, "1.0", insuredProfileEntries},
      {"T017", "T017.xml", Layout::Regional, FileEncoding::Cp1251, "1.0", kindOfCareEntries},
  };
  return files;
}

// Returns a new vector on each call, in the order of kOncologyBooks. Adding a book there adds a
// row here, but its entries must also come from oncologyEntries.
std::vector<BookFile> oncologyFiles() {
  std::vector<BookFile> out;
  for (const std::string_view book : kOncologyBooks) {
    // The file name is left empty, so a caller has to ask oncologyFileName for it. N020 is the one
    // book written in UTF-8. The lambda captures the view by value because the loop variable is
    // gone when the entries are made; the characters still belong to kOncologyBooks. Unlike the
    // lambdas in the fixed lists, this one passes the options on.
    out.push_back({book,
                   {},
                   Layout::Elements,
                   book == "N020" ? FileEncoding::Utf8 : FileEncoding::Cp1251,
                   "4.2",
                   [book](const ReferenceSetOptions& o) { return oncologyEntries(book, o); }});
  }
  return out;
}

std::string oncologyFileName(std::string_view book) {
  // The view is turned into a string first so that the extension can be appended: N020 gives
  // N020.xml.
  return std::string(book) + ".xml";
}

}  // namespace flk::gen
