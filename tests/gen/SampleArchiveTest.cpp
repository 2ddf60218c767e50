/*
 * Checks whole sample archives as a reader of the files would see them. Each test fills
 * RegistryOptions, writes an archive to a temporary folder, reads it back and parses the XML
 * inside. A parameterised test covers names, entries and format versions across kinds, routes and
 * dates; the others cover the two 2018 layouts, repeatability, money totals, codes, control digits
 * and rejected options. Control digits and sums are recomputed here and do not rely on the
 * generator's own figures.
 */
#include "GenTestSupport.h"
#include "gen/ReferenceSet.h"
#include "gen/Registry.h"
#include "gen/SampleArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <regex>
#include <set>

namespace flk::gen::test {
namespace {

// Reads as kind, sender type with six digits, receiver type with one to five digits, an
// underscore, four digits, a number of two to four digits and an optional T with two digits.
// "HM090001T09_250301" matches.
const std::regex kArchiveName(
    R"(^(([HZQWCT]{1}W?|D[PVOSUFABDE]{1})[MST]{1}\d{6}[ST]{1}\d{1,5}_\d{2}\d{2}\d{2,4}(T\d{2})?)$)");

// Cuts a four-character extension such as ".xml"; the name must be at least that long.
std::string stem(const std::string& name) {
  return name.substr(0, name.size() - 4);
}

// "250.75" becomes 25075. The amount must be written with two decimals, as the part after the
// point is added as it stands.
long long kopecks(const char* text) {
  const std::string s(text);
  const auto dot = s.find('.');
  return std::stoll(s.substr(0, dot)) * 100 + std::stoll(s.substr(dot + 1));
}

// One row of the table below. All fields but version go into the options; version is the value
// expected in the file's header.
struct KindCase {
  const char* kind;
  char senderType;
  const char* sender;
  char receiverType;
  const char* receiver;
  int year;
  int month;
  const char* version;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the row in failure
// messages.
void PrintTo(const KindCase& k, std::ostream* os) {
  *os << k.kind << k.senderType << k.sender << k.receiverType << k.receiver << " " << k.year << "-"
      << k.month << " v" << k.version;
}

class SampleArchiveKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(SampleArchiveKinds, ArchiveFollowsNameAndFileListRules) {
  const KindCase& k = GetParam();
  TempFolder folder;
  RegistryOptions options;
  options.kind = k.kind;
  options.senderType = k.senderType;
  options.sender = k.sender;
  options.receiverType = k.receiverType;
  options.receiver = k.receiver;
  options.year = k.year;
  options.month = k.month;
  options.records = 40;
  const auto written = writeSampleArchive(folder.path(), options);

  const std::string archiveName = written.archive.stem().string();
  EXPECT_TRUE(std::regex_match(archiveName, kArchiveName)) << archiveName;
  EXPECT_EQ(written.archive.extension(), ".OMS");
  const auto entries = readArchive(written.archive);
  // The later lookups by file name rely on the entries being there, so a wrong count ends the
  // test.
  ASSERT_EQ(entries.size(), 3u);
  for (const auto& [name, bytes] : entries) {
    // Apart from its first letter, each entry's name must occur in the archive name. For
    // HM090001T09_250301 the part compared is M090001T09_250301; for a two-letter kind such as DP
    // the P is still compared.
    EXPECT_NE(archiveName.find(stem(name).substr(1)), std::string::npos) << name;
    const auto document = parseXml(bytes);
    EXPECT_STREQ(document->document_element().child("ZGLV").child_value("FILENAME"),
                 stem(name).c_str());
  }
  const auto main = parseXml(entries.at(written.mainFile));
  const auto root = main->document_element();
  EXPECT_STREQ(root.child("ZGLV").child_value("VERSION"), k.version);
  EXPECT_EQ(std::distance(root.children("ZAP").begin(), root.children("ZAP").end()), 40);
  // Versions 2.1 and 3.0 have no SD_Z, which then reads as empty text. All other rows, including
  // those with version 1.0, must state the record count of 40.
  const bool legacy = std::string(k.version) == "2.1" || std::string(k.version) == "3.0";
  EXPECT_EQ(std::string(root.child("ZGLV").child_value("SD_Z")), legacy ? "" : "40");
}

// Test names may not contain points, so version 5.0 becomes 5_0 and the first row is named
// HMT_2025_3_v5_0. The sender is not part of the name: two rows that differ only in sender would
// clash.
std::string kindCaseName(const ::testing::TestParamInfo<KindCase>& info) {
  const KindCase& k = info.param;
  std::string version = k.version;
  std::replace(version.begin(), version.end(), '.', '_');
  // Starting from a std::string matters, because adding a char to a const char* would move the
  // pointer.
  return std::string(k.kind) + k.senderType + k.receiverType + "_" + std::to_string(k.year) + "_" +
         std::to_string(k.month) + "_v" + version;
}

// The rows pin the version to kind and date. For H it goes from 2.1 in May 2018 to 3.0 in
// September, then 3.1, 3.2, 4.0 and 5.0. A new format version needs a row on its side of the
// change.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SampleArchiveKinds,
    ::testing::Values(KindCase{"H", 'M', "090001", 'T', "09", 2025, 3, "5.0"},
                      KindCase{"H", 'M', "090004", 'T', "09", 2023, 6, "3.2"},
                      KindCase{"H", 'M', "090004", 'T', "09", 2024, 2, "4.0"},
                      KindCase{"H", 'M', "090002", 'T', "09", 2020, 5, "3.1"},
                      KindCase{"H", 'S', "009001", 'T', "09", 2025, 3, "5.0"},
                      KindCase{"H", 'M', "090001", 'S', "09002", 2025, 3, "5.0"},
                      KindCase{"C", 'M', "090005", 'T', "09", 2025, 3, "5.0"},
                      KindCase{"C", 'M', "090005", 'T', "09", 2023, 3, "3.1"},
                      KindCase{"T", 'M', "090013", 'T', "09", 2025, 3, "4.0"},
                      KindCase{"DP", 'M', "090002", 'T', "09", 2025, 3, "5.0"},
                      KindCase{"DO", 'M', "090002", 'T', "09", 2024, 9, "3.1"},
                      KindCase{"H", 'M', "090010", 'T', "09", 2018, 3, "2.1"},
                      KindCase{"H", 'M', "090001", 'T', "09", 2018, 9, "3.0"},
                      KindCase{"H", 'S', "009002", 'T', "09", 2018, 11, "3.0"},
                      KindCase{"H", 'M', "090011", 'T', "09", 2018, 5, "2.1"},
                      KindCase{"T", 'M', "090013", 'T', "09", 2018, 4, "1.0"},
                      KindCase{"DV", 'S', "009001", 'T', "09", 2017, 10, "1.0"}),
    kindCaseName);

TEST(LegacyArchiveTest, BeforeJuly2018CasesAreSluchWithIdentification) {
  TempFolder folder;
  RegistryOptions options;
  options.sender = "090010";
  options.year = 2018;
  options.month = 3;
  options.records = 30;
  const auto written = writeSampleArchive(folder.path(), options);
  const auto entries = readArchive(written.archive);
  const auto main = parseXml(entries.at(written.mainFile));
  for (const auto zap : main->document_element().children("ZAP")) {
    EXPECT_FALSE(zap.child("PR_NOV"));
    EXPECT_STREQ(zap.child("PACIENT").child_value("REGION"), "09");
    const auto sluch = zap.child("SLUCH");
    ASSERT_TRUE(sluch);
    const std::string comment = sluch.child_value("COMENT_P");
    // The prefix "HASH=" takes 5 characters and the value 32, so the whole comment is 37 long.
    EXPECT_EQ(comment.size(), 5u + 32u);
    EXPECT_EQ(comment.rfind("HASH=", 0), 0u);
    for (const auto usl : sluch.children("USL")) {
      EXPECT_EQ(std::string(usl.child_value("LPU_POD")).size(), 6u);
      // In this layout services are numbered by NUM, and IDSERV must not appear.
      EXPECT_TRUE(usl.child("NUM"));
      EXPECT_FALSE(usl.child("IDSERV"));
    }
  }
  const auto persons = parseXml(entries.at(written.personalFile));
  // The personal file names the main file it belongs to, again without the extension.
  EXPECT_STREQ(persons->document_element().child("ZGLV").child_value("FILENAME_1"),
               stem(written.mainFile).c_str());
}

TEST(LegacyArchiveTest, FromJuly2018CasesAreZslWithNumberedServices) {
  TempFolder folder;
  RegistryOptions options;
  options.year = 2018;
  options.month = 9;
  options.records = 30;
  const auto written = writeSampleArchive(folder.path(), options);
  // The map is a temporary, but parseXml() returns a document that owns its data, so nothing
  // refers to the map afterwards.
  const auto main = parseXml(readArchive(written.archive).at(written.mainFile));
  for (const auto zap : main->document_element().children("ZAP")) {
    const auto sl = zap.child("Z_SL").child("SL");
    ASSERT_TRUE(sl);
    // C_ZAB must be absent in this layout although the cases already use Z_SL and SL.
    EXPECT_FALSE(sl.child("C_ZAB"));
    for (const auto usl : sl.children("USL")) {
      EXPECT_TRUE(usl.child("NUM"));
      EXPECT_STREQ(usl.child_value("P_OTK"), "0");
      EXPECT_TRUE(usl.child("CODE_MD"));
    }
  }
}

// Each run gets its own folder, so no archive can overwrite another before it is compared.
TEST(SampleArchiveTest, SameSeedSameFilesOtherSeedOtherFiles) {
  TempFolder a;
  TempFolder b;
  TempFolder c;
  RegistryOptions options;
  options.records = 30;
  options.seed = 7;
  const auto first = readArchive(writeSampleArchive(a.path(), options).archive);
  const auto second = readArchive(writeSampleArchive(b.path(), options).archive);
  options.seed = 8;
  const auto third = readArchive(writeSampleArchive(c.path(), options).archive);
  // Compares entry names and unpacked bytes, not the archive files, so zip details such as
  // timestamps play no part.
  EXPECT_EQ(first, second);
  EXPECT_NE(first, third);
}

TEST(SampleArchiveTest, AccountTotalsAndPatientsAgree) {
  TempFolder folder;
  RegistryOptions options;
  options.senderType = 'S';
  options.sender = "009001";
  options.records = 200;
  const auto written = writeSampleArchive(folder.path(), options);
  const auto entries = readArchive(written.archive);
  const auto main = parseXml(entries.at(written.mainFile));
  const auto persons = parseXml(entries.at(written.personalFile));
  std::set<std::string> ids;
  for (const auto pers : persons->document_element().children("PERS")) {
    ids.insert(pers.child_value("ID_PAC"));
  }
  const auto root = main->document_element();
  long long billed = 0;
  long long accepted = 0;
  long long sanctions = 0;
  for (const auto zap : root.children("ZAP")) {
    // A set holds an identifier once however often it occurs, so this proves that the patient has
    // a personal entry, not that the entry is unique.
    EXPECT_EQ(ids.count(zap.child("PACIENT").child_value("ID_PAC")), 1u);
    const auto zsl = zap.child("Z_SL");
    billed += kopecks(zsl.child_value("SUMV"));
    accepted += kopecks(zsl.child_value("SUMP"));
    // Only the first SL is read, so the equality expects one SL to carry the whole sum of the
    // case.
    EXPECT_EQ(kopecks(zsl.child_value("SUMV")), kopecks(zsl.child("SL").child_value("SUM_M")));
    for (const auto sank : zsl.children("SANK")) {
      sanctions += kopecks(sank.child_value("S_SUM"));
    }
  }
  const auto account = root.child("SCHET");
  EXPECT_EQ(kopecks(account.child_value("SUMMAV")), billed);
  EXPECT_EQ(kopecks(account.child_value("SUMMAP")), accepted);
  EXPECT_EQ(kopecks(account.child_value("SANK_MEK")), sanctions);
  // What is not accepted must be explained by sanctions: 1000.00 billed and 900.00 accepted need
  // sanctions of 100.00.
  EXPECT_EQ(billed - accepted, sanctions);
  // Without at least one sanction the equations above would hold trivially, with zero on both
  // sides.
  EXPECT_GT(sanctions, 0);
}

TEST(SampleArchiveTest, CodesComeFromTheReferenceSet) {
  TempFolder folder;
  writeReferenceSet(folder.path() / "nsi");
  std::set<std::string> profiles;
  const auto v002 = parseXml(readFile(folder.path() / "nsi" / "V002-1549_2018_01_15_01_15.XML"));
  for (const auto rec : v002->document_element().children()) {
    profiles.insert(rec.attribute("ID").value());
  }
  std::set<std::string> diagnoses;
  const auto mkb = parseXml(readFile(folder.path() / "nsi" / "MKB.XML"));
  for (const auto entry : mkb->document_element().child("entries").children()) {
    diagnoses.insert(entry.child_value("MKB_CODE"));
  }
  for (const char* kind : {"H", "C", "T"}) {
    RegistryOptions options;
    options.kind = kind;
    options.records = 100;
    // Each kind gets a subfolder of its own, beside the reference set in "nsi".
    const auto written = writeSampleArchive(folder.path() / kind, options);
    const auto main = parseXml(readArchive(written.archive).at(written.mainFile));
    for (const auto zap : main->document_element().children("ZAP")) {
      const auto sl = zap.child("Z_SL").child("SL");
      EXPECT_EQ(profiles.count(sl.child_value("PROFIL")), 1u) << sl.child_value("PROFIL");
      EXPECT_EQ(diagnoses.count(sl.child_value("DS1")), 1u) << sl.child_value("DS1");
    }
  }
}

// Control digits as the document-number validators compute them.
bool snilsValid(const std::string& s) {
  // The layout is three groups of three digits joined by hyphens, then a space and two control
  // digits, 14 characters in all. Checking the length first keeps the index accesses in range.
  if (s.size() != 14 || s[3] != '-' || s[7] != '-' || s[11] != ' ') {
    return false;
  }
  const std::string nine = s.substr(0, 3) + s.substr(4, 3) + s.substr(8, 3);
  int sum = 0;
  for (int i = 0; i < 9; ++i) {
    // The weights fall from 9 for the first digit to 1 for the last.
    sum += (nine[static_cast<std::size_t>(i)] - '0') * (9 - i);
  }
  // For 123-456-789 the sum is 165, and 165 % 101 = 64, so the control digits are 64. A sum or
  // remainder of 100, or a sum of exactly 101, becomes 0 on the next line.
  sum = sum > 101 ? sum % 101 : sum;
  sum = sum == 100 || sum == 101 ? 0 : sum;
  return std::stoi(s.substr(12)) == sum;
}

TEST(SampleArchiveTest, PersonalNumbersCarryValidControlDigits) {
  TempFolder folder;
  RegistryOptions options;
  options.records = 50;
  const auto written = writeSampleArchive(folder.path(), options);
  const auto entries = readArchive(written.archive);
  const auto persons = parseXml(entries.at(written.personalFile));
  for (const auto pers : persons->document_element().children("PERS")) {
    // Newborns are known by their mother's documents and have no SNILS of their own.
    if (pers.child("SNILS")) {
      EXPECT_TRUE(snilsValid(pers.child_value("SNILS"))) << pers.child_value("SNILS");
    }
  }
  const auto main = parseXml(entries.at(written.mainFile));
  for (const auto zap : main->document_element().children("ZAP")) {
    const std::string policy = zap.child("PACIENT").child_value("NPOLIS");
    // These policies have nine characters and are not tested for a control digit, so the rest of
    // the loop is skipped.
    if (std::string(zap.child("PACIENT").child_value("VPOLIS")) == "2") {
      EXPECT_EQ(policy.size(), 9u);
      continue;
    }
    ASSERT_EQ(policy.size(), 16u);
    // Positions count from 1, so d(16) is the last digit, the control digit.
    const auto d = [&](int k) { return policy[static_cast<std::size_t>(k - 1)] - '0'; };
    long long n = 0;
    // Joins the digits at odd positions, from 15 down to 1, into one eight-digit number.
    for (const int k : {15, 13, 11, 9, 7, 5, 3, 1}) {
      n = n * 10 + d(k);
    }
    int s1 = 0;
    // Adds up the digits of twice that number: for n = 57 it is 114, and 1 + 1 + 4 = 6.
    for (long long v = 2 * n; v > 0; v /= 10) {
      s1 += static_cast<int>(v % 10);
    }
    const int s2 = d(14) + d(12) + d(10) + d(8) + d(6) + d(4) + d(2);
    // The control digit fills the sum up to the next multiple of ten: 47 needs 3. The outer % 10
    // turns the 10 that a sum of 50 would give into 0.
    EXPECT_EQ((10 - (s1 + s2) % 10) % 10, d(16)) << policy;
  }
}

TEST(SampleArchiveTest, WithoutStaffFileTheArchiveHoldsTwoFiles) {
  TempFolder folder;
  RegistryOptions options;
  options.staffFile = false;
  options.records = 5;
  const auto written = writeSampleArchive(folder.path(), options);
  EXPECT_EQ(readArchive(written.archive).size(), 2u);
  // With no staff file written, its name must come back empty, so callers can tell that it is
  // absent.
  EXPECT_TRUE(written.staffFile.empty());
}

TEST(SampleArchiveTest, RejectsOptionsThatNameNoArchive) {
  TempFolder folder;
  RegistryOptions options;
  options.kind = "X";
  EXPECT_THROW(writeSampleArchive(folder.path(), options), std::invalid_argument);
  // Kind C itself is accepted for 2023 and 2025 in the table above; here it is the year that makes
  // it invalid.
  options.kind = "C";
  options.year = 2018;
  EXPECT_THROW(writeSampleArchive(folder.path(), options), std::invalid_argument);
  // Restores the defaults, so the sender with a letter in it is the only changed option in the
  // next check.
  options = {};
  options.sender = "09A001";
  EXPECT_THROW(writeSampleArchive(folder.path(), options), std::invalid_argument);
  options.kind = "H";
  options.faults.insert("no-such-fault");
  EXPECT_THROW(writeSampleArchive(folder.path(), options), std::invalid_argument);
}

}  // namespace
}  // namespace flk::gen::test
