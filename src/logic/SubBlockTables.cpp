/*
 * Describes the permitted child elements of five sub-blocks as constant rows and turns them into
 * element tables on request. Each TFlk method hands its own rows and the current catalogue state
 * to tableOf, which builds a fresh table, so the result reflects the region at the time of the
 * call.
 */
#include <array>

#include "logic/Flk.h"

// Element tables of the drug and staff sub-blocks that every registry kind shares.
namespace flk::logic {
namespace {

constexpr bool region53(const CatalogueState& s) {
  return s.regionCode == Region::Novgorod;
}
// Must stay the exact opposite of region53: together they select one of the two NUMBER_SER rows
// below, neither both nor none.
constexpr bool notRegion53(const CatalogueState& s) {
  return s.regionCode != Region::Novgorod;
}

// NAME, TYPE, MAX_LEN, MAX_VAL, NSI, IS_MULTY, IS_FLD_REQUIRED; present when.
constexpr std::array<CatalogueRow, 5> kLekPr = {{
    {{"DATA_INJ", vkDate, -1, -1, "", false, true}},
    {{"REGNUM", vkTextCode, 6, -1, "N020", false, false}},
    {{"CODE_SH", vkTextCode, 10, -1, "V032", false, true}},
    {{"COD_MARK", vkText, 100, -1, "", false, false}},
    {{"LEK_DOSE", vkBlock, 0, -1, "", false, false}},
}};

// DATE_INJ is the one required field here; no row has a condition, so the region makes no
// difference.
constexpr std::array<CatalogueRow, 7> kInj = {{
    {{"DATE_INJ", vkDate, -1, -1, "", false, true}},
    {{"KV_INJ", vkDecimal, 8, 3, "", false, false}},
    {{"KIZ_INJ", vkDecimal, 8, 3, "", false, false}},
    {{"S_INJ", vkDecimal, 15, 6, "", false, false}},
    {{"SV_INJ", vkDecimal, 15, 2, "", false, false}},
    {{"SIZ_INJ", vkDecimal, 15, 2, "", false, false}},
    {{"RED_INJ", vkInteger, 1, 1, "", false, false}},
}};

// Two fields name their book by a dotted number instead of a short code such as V032. In
// nsi::readBookFile, books with such names take the federal reading form.
constexpr std::array<CatalogueRow, 4> kLekDose = {{
    {{"ED_IZM", vkTextCode, 3, -1, "1.2.643.5.1.13.13.11.1358", false, true}},
    {{"DOSE_INJ", vkDecimal, 7, 7, "", false, true}},
    {{"METHOD_INJ", vkTextCode, 3, -1, "1.2.643.5.1.13.13.11.1468", false, true}},
    {{"COL_INJ", vkInteger, 5, -1, "", false, true}},
}};

// NUMBER_SER is listed twice because its required flag depends on the region: optional in
// Novgorod, mandatory elsewhere. Type and length are the same in both rows, so a change to one
// belongs in the other too.
constexpr std::array<CatalogueRow, 4> kMedDev = {{
    {{"DATE_MED", vkDate, -1, -1, "", false, true}},
    {{"CODE_MEDDEV", vkIntegerCode, 6, -1, "1.2.643.5.1.13.13.11.1079", false, true}},
    {{"NUMBER_SER", vkText, 100, -1, "", false, true}, notRegion53},
    {{"NUMBER_SER", vkText, 100, -1, "", false, false}, region53},
}};

constexpr std::array<CatalogueRow, 3> kMrUslN = {{
    {{"MR_N", vkInteger, 3, -1, "", false, true}},
    {{"PRVS", vkIntegerCode, 4, -1, "V021", false, true}},
    {{"CODE_MD", vkText, 25, -1, "", false, true}},
}};

// The span lets arrays of different length share this one builder.
ElementTable tableOf(std::span<const CatalogueRow> rows, const CatalogueState& state) {
  ElementTable table;
  table.addRows(rows, state);
  return table;
}

}  // namespace

ElementTable TFlk::LekPrElementTable() const {
  return tableOf(kLekPr, catalogueState());
}
ElementTable TFlk::InjElementTable() const {
  return tableOf(kInj, catalogueState());
}
ElementTable TFlk::LekDoseElementTable() const {
  return tableOf(kLekDose, catalogueState());
}
ElementTable TFlk::MedDevElementTable() const {
  return tableOf(kMedDev, catalogueState());
}
ElementTable TFlk::MrUslNElementTable() const {
  return tableOf(kMrUslN, catalogueState());
}

}  // namespace flk::logic
