/*
 * Each case loads one small document, edits it, fills the period and patient data of a
 * RecordingFlk by hand and runs the rules of a single element. The recorded findings are compared
 * as a whole with the expected rows, so a missing, surplus or reordered finding fails the case.
 * The patient data are set directly and no personal table takes part.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "DocumentFixture.h"
#include "RecordingFlk.h"
#include "logic/Dates.h"

// The patient rules of single elements that depend on the account period: the social category
// from 2025 and the identity document against the patient's age from November 2019, each run
// through the element dispatcher beside its valid neighbour.
namespace flk::logic {
namespace {

using fixture::Edit;

// Unedited, this record gives no finding for SOC in March 2025, so a case states only what it
// changes. The child cases count the age up to the start date given here.
const std::string kRecord = R"(<ZL_LIST><ZAP>
<PACIENT><ID_PAC>1</ID_PAC><VPOLIS>3</VPOLIS><NOVOR>0</NOVOR><SOC>000</SOC></PACIENT>
<Z_SL><DATE_Z_1>2020-01-10</DATE_Z_1></Z_SL>
</ZAP></ZL_LIST>)";

struct Seen {
  std::string code;
  std::string codest;
  std::string text;
  bool operator==(const Seen&) const = default;
};

// GoogleTest prints the elements of both vectors through this operator when they differ; it has to
// stay in the namespace of Seen to be found.
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  return out << seen.code << " [" << seen.codest << "] " << seen.text;
}

// The defaults describe an adult with document type 14 and no expected finding. The fields are
// filled by position, so a case that expects rows has to repeat the document type and the birth
// date before them.
struct PatientCase {
  std::string name;
  platform::DateTime period;
  std::vector<Edit> edits;
  std::string element;
  std::string doctype = "14";
  platform::DateTime birth = dateOf(1980, 1, 15);
  std::vector<Seen> rows{};
};

void PrintTo(const PatientCase& c, std::ostream* out) {
  *out << c.name;
}

class PatientElementRulesTest : public fixture::DocumentFixture,
                                public testing::WithParamInterface<PatientCase> {
 protected:
  test::RecordingFlk flk_;
};

TEST_P(PatientElementRulesTest, ReportsExactlyItsRows) {
  const PatientCase& c = GetParam();
  load(kRecord);
  for (const Edit& edit : c.edits) {
    apply(edit);
  }
  // The period must be in place before the rules run, because it decides the outcome: the same
  // child with type 14 expects no row for October 2019, 003K.00.1020 for January 2020 and
  // 003K.00.1021 for May 2020.
  flk_.SetSchetPeriod(c.period);
  flk_.PatInfo().doctype = c.doctype;
  flk_.PatInfo().DR = c.birth;
  const xml::Node node = at(c.element);
  ASSERT_TRUE(node) << c.element;
  flk_.SetCurrentNode(node);
  flk_.RunElementRules(node);
  std::vector<Seen> rows{};
  // The element name kept in a finding is dropped here, so a case compares the code, the codest
  // and the text alone.
  for (const test::Finding& finding : flk_.findings) {
    rows.push_back({finding.code, finding.codest, finding.message});
  }
  EXPECT_EQ(rows, c.rows);
}

const std::string kSoc = "ZAP/PACIENT/SOC";
const std::string kStart = "ZAP/Z_SL/DATE_Z_1";
const Seen kWrongSoc{"903", "002F.00.0145", "Некорректное значение SOC"};
const Seen kDocumentAge{"904", "003K.00.1020",
                        "Несоответствие типа УДЛ возрасту пациента (003K.00.1020)"};
const Seen kDocumentAgeOfNewborns{"904", "003K.00.1021",
                                  "Несоответствие типа УДЛ возрасту пациента (003K.00.1021)"};
constexpr platform::DateTime kMarch2025 = dateOf(2025, 3, 1);
constexpr platform::DateTime kJanuary2020 = dateOf(2020, 1, 1);
constexpr platform::DateTime kMay2020 = dateOf(2020, 5, 1);
// Thirteen years old when the case of the record starts.
constexpr platform::DateTime kChild = dateOf(2006, 6, 1);

// The child is born on 1 June 2006. On 10 January 2020 the age is 13 and type 14 is reported; on 1
// June 2020, the fourteenth birthday itself, it is accepted. The newborn case differs from the one
// before it only in NOVOR, and that alone removes the row. The last function names each test after
// its case, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    PatientRules, PatientElementRulesTest,
    testing::Values(
        PatientCase{"social_category_none", kMarch2025, {}, kSoc},
        PatientCase{"social_category_disabled", kMarch2025, {{kSoc, "065"}}, kSoc},
        PatientCase{"social_category_unknown",
                    kMarch2025,
                    {{kSoc, "001"}},
                    kSoc,
                    "14",
                    dateOf(1980, 1, 15),
                    {kWrongSoc}},
        PatientCase{"social_category_with_leading_blank",
                    kMarch2025,
                    {{kSoc, " 000"}},
                    kSoc,
                    "14",
                    dateOf(1980, 1, 15),
                    {kWrongSoc}},
        PatientCase{"social_category_before_2025", dateOf(2024, 12, 1), {{kSoc, "001"}}, kSoc},
        PatientCase{"passport_of_a_child", kJanuary2020, {}, kStart, "14", kChild, {kDocumentAge}},
        PatientCase{
            "passport_at_fourteen", kJanuary2020, {{kStart, "2020-06-01"}}, kStart, "14", kChild},
        PatientCase{"birth_certificate_of_a_child", kJanuary2020, {}, kStart, "3", kChild},
        PatientCase{"passport_of_a_child_before_november_2019",
                    dateOf(2019, 10, 1),
                    {},
                    kStart,
                    "14",
                    kChild},
        PatientCase{"passport_of_a_child_from_april_2020",
                    kMay2020,
                    {},
                    kStart,
                    "14",
                    kChild,
                    {kDocumentAgeOfNewborns}},
        PatientCase{"mothers_passport_of_a_newborn",
                    kMay2020,
                    {{"ZAP/PACIENT/NOVOR", "120050101"}},
                    kStart,
                    "14",
                    kChild},
        PatientCase{
            "unreadable_document_type_from_april_2020", kMay2020, {}, kStart, "паспорт", kChild}),
    [](const testing::TestParamInfo<PatientCase>& tested) { return tested.param.name; });

}  // namespace
}  // namespace flk::logic
