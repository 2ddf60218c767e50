/*
 * Checks which element rows the catalogue offers for a block, given a state of file kind, registry
 * flags, date and version number. The table test asks catalogueOf for the block, loads its rows
 * into an ElementTable under the same state, looks up one element and compares presence,
 * requiredness and length. The other two tests cover where the rows of a block come from and the
 * header of the personal data file.
 */
#include <gtest/gtest.h>

#include <string>

#include "logic/Dates.h"
#include "zorn200/ElementCatalogue.h"
#include "zorn200/RegistryFileKind.h"

namespace flk::zorn200 {
namespace {

using logic::dateOf;
using logic::TReesterFlag;

struct RowCase {
  // Becomes the gtest name suffix, so it must be unique in the table and consist of letters and
  // digits.
  std::string name;
  std::string block;
  logic::CatalogueState state;
  std::string element;
  bool present;
  // Compared only when present is true; the cases of absent elements leave it at its default.
  bool required = false;
  // 0 leaves the length unchecked.
  int maxLen = 0;
};

class CatalogueTest : public testing::TestWithParam<RowCase> {};

TEST_P(CatalogueTest, BlockHasTheRowForTheState) {
  const BlockCatalogue catalogue = catalogueOf(GetParam().block, GetParam().state);
  // A block with another source might have no rows here, and a case that expects an absent element
  // would then pass for the wrong reason.
  ASSERT_EQ(catalogue.source, BlockSource::Catalogue);
  logic::ElementTable table;
  table.addRows(catalogue.rows, GetParam().state);
  const int index = table.find(GetParam().element);
  // find gives a negative index for an element it does not have. ASSERT ends the test on a
  // mismatch, so the cast to size_t below is not reached with a negative index.
  ASSERT_EQ(index >= 0, GetParam().present);
  if (GetParam().present) {
    const logic::ElementRow& row = table.rows()[static_cast<std::size_t>(index)];
    EXPECT_EQ(row.IS_FLD_REQUIRED, GetParam().required);
    if (GetParam().maxLen != 0) {
      EXPECT_EQ(row.MAX_LEN, GetParam().maxLen);
    }
  }
}

const logic::TReesterFlags kMain{TReesterFlag::rfFromMo, TReesterFlag::rfToTFOMS,
                                 TReesterFlag::rfReesterSchet};
// Differs from kMain in the sender flag. Together with fkHFromSmo it turns SUMMAP in SCHET from
// absent to required.
const logic::TReesterFlags kInsurer{TReesterFlag::rfFromSMO, TReesterFlag::rfToTFOMS,
                                    TReesterFlag::rfReesterSchet};
const logic::TReesterFlags kDisp{TReesterFlag::rfFromMo, TReesterFlag::rfToTFOMS,
                                 TReesterFlag::rfDispSchet};
const logic::TReesterFlags kVmp{TReesterFlag::rfFromMo, TReesterFlag::rfToTFOMS,
                                TReesterFlag::rfVPM};

// Most dated cases come in pairs around a change of rules. SD_Z is absent on 1 December 2016 and
// required on 1 January 2017; METOD_HMP grows from 3 to 4 characters between December 2020 and
// January 2021; NPOLIS stays in the table in 2022 but is no longer required. Other pairs keep the
// date and change the kind of file, as with MR_USL_N.
INSTANTIATE_TEST_SUITE_P(
    TFlkZorn200, CatalogueTest,
    testing::Values(
        RowCase{
            "SdZBefore2017", "ZGLV", {fkHFromMo, kMain, dateOf(2016, 12, 1), 210}, "SD_Z", false},
        RowCase{
            "SdZFrom2017", "ZGLV", {fkHFromMo, kMain, dateOf(2017, 1, 1), 210}, "SD_Z", true, true},
        RowCase{"DispHasNoConditions",
                "Z_SL",
                {fkDispFromMo, kDisp, dateOf(2024, 5, 1), 400},
                "USL_OK",
                false},
        RowCase{"DispRequiresDisp",
                "SCHET",
                {fkDispFromMo, kDisp, dateOf(2024, 5, 1), 400},
                "DISP",
                true,
                true},
        RowCase{"InsurerPaidSum",
                "SCHET",
                {fkHFromSmo, kInsurer, dateOf(2024, 5, 1), 400},
                "SUMMAP",
                true,
                true},
        RowCase{"OrganisationHasNoPaidSum",
                "SCHET",
                {fkHFromMo, kMain, dateOf(2024, 5, 1), 400},
                "SUMMAP",
                false},
        RowCase{"ThreeDigitMethodBefore2021",
                "SL",
                {fkTFromMo, kVmp, dateOf(2020, 12, 1), 310},
                "METOD_HMP",
                true,
                true,
                3},
        RowCase{"FourDigitMethodFrom2021",
                "SL",
                {fkTFromMo, kVmp, dateOf(2021, 1, 1), 310},
                "METOD_HMP",
                true,
                true,
                4},
        RowCase{"PolicyRequiredIn2021",
                "PACIENT",
                {fkHFromMo, kMain, dateOf(2021, 12, 1), 320},
                "NPOLIS",
                true,
                true},
        RowCase{"PolicyOptionalFrom2022",
                "PACIENT",
                {fkHFromMo, kMain, dateOf(2022, 1, 1), 320},
                "NPOLIS",
                true,
                false},
        RowCase{"LegacyCaseBelowVersion3",
                "ZAP",
                {fkHFromMo, kMain, dateOf(2017, 5, 1), 210},
                "SLUCH",
                true,
                true},
        RowCase{"CompletedCaseFromVersion3",
                "ZAP",
                {fkHFromMo, kMain, dateOf(2018, 9, 1), 310},
                "SLUCH",
                false},
        RowCase{"StaffOfAServiceRequiredOutsideDispensary",
                "USL",
                {fkHFromMo, kMain, dateOf(2022, 1, 1), 320},
                "MR_USL_N",
                true,
                true},
        RowCase{"StaffOfAServiceOptionalInDispensary",
                "USL",
                {fkDispFromMo, kDisp, dateOf(2022, 1, 1), 320},
                "MR_USL_N",
                true,
                false},
        RowCase{"SocialCategoryFrom2025",
                "PACIENT",
                {fkHFromMo, kMain, dateOf(2025, 1, 1), 500},
                "SOC",
                true,
                true}),
    [](const testing::TestParamInfo<RowCase>& param) { return param.param.name; });

TEST(Catalogue, DrugBlocksComeFromTheSharedTables) {
  const logic::CatalogueState main{fkHFromMo, kMain, dateOf(2024, 5, 1), 400};
  EXPECT_EQ(catalogueOf("LEK_PR", main).source, BlockSource::LekPr);
  EXPECT_EQ(catalogueOf("MR_USL_N", main).source, BlockSource::MrUslN);
  EXPECT_EQ(catalogueOf("INJ", main).source, BlockSource::Inj);
  // The source depends on the kind of file as well as the block name: LEK_PR comes from a shared
  // table in the main file, from the catalogue itself in this one, and from nowhere in the
  // dispensary file.
  const logic::CatalogueState onco{fkOnco, {TReesterFlag::rfOnk}, dateOf(2024, 5, 1), 400};
  EXPECT_EQ(catalogueOf("LEK_PR", onco).source, BlockSource::Catalogue);
  EXPECT_EQ(catalogueOf("LEK_PR", {fkDispFromMo, kDisp, dateOf(2024, 5, 1), 400}).source,
            BlockSource::None);
  EXPECT_EQ(catalogueOf("UNKNOWN", main).source, BlockSource::None);
}

TEST(Catalogue, PersonalDataFileHasItsOwnHeader) {
  const BlockCatalogue personal = catalogueOf("ZGLV", {fkPersonal, {}, dateOf(2024, 5, 1), 210});
  logic::ElementTable table;
  table.addRows(personal.rows, {fkPersonal, {}, dateOf(2024, 5, 1), 210});
  EXPECT_GE(table.find("FILENAME1"), 0);
  // The header of a main file has SD_Z from 2017 with the same version number 210, so the absence
  // here is due to the kind of file and not to the date.
  EXPECT_LT(table.find("SD_Z"), 0);
}

}  // namespace
}  // namespace flk::zorn200
