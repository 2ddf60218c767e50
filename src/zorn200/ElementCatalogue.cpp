/*
 * Holds the registry format as compile-time tables, one per XML block, and finds the table for a
 * block name. A row pairs the description of a child element with an optional condition on the
 * catalogue state, so one table serves several format versions, periods and file kinds. Where a
 * rule changed over time the same element has several rows, and their conditions must not overlap,
 * or the element would be described twice. catalogueOf is the only way out of the anonymous
 * namespace; for some nested blocks it returns a source tag instead of rows.
 */
#include "zorn200/ElementCatalogue.h"

#include <array>

#include "logic/Dates.h"
#include "zorn200/RegistryFileKind.h"

// The registry format as the regional rule set checks it: for every block the allowed child
// elements, their value kind, length, maximum or decimals, reference book, whether they repeat,
// whether they are required, and the state under which the block has them.
namespace flk::zorn200 {
namespace {

using logic::CatalogueRow;
using logic::dateOf;
using logic::TReesterFlag;
using S = const logic::CatalogueState&;
using enum logic::ValueKind;

// Short alias that keeps the table columns narrow; it fills the length or the fourth column where
// a row sets no limit.
constexpr int n = logic::kNoLimit;

// The meaning of val depends on type: for vkInteger it is the largest value, for vkDecimal the
// number of decimals. PR_NOV with 1, 3 therefore allows up to 3, while SUMMAV with 15, 2 has two
// decimals. The condition stays nullptr for rows that do not depend on the state.
constexpr CatalogueRow el(std::string_view name, int type, int len, int val, std::string_view nsi,
                          bool multy, bool required, logic::RowCondition when = nullptr) {
  return {{name, type, len, val, nsi, multy, required}, when};
}
// A nested block has no length, maximum or reference book of its own; its contents are found by
// passing its name to catalogueOf.
constexpr CatalogueRow block(std::string_view name, bool multy, bool required,
                             logic::RowCondition when = nullptr) {
  return el(name, vkBlock, n, n, "", multy, required, when);
}

// The first day of the month is included, so from(s, 2022, 1) already holds for January 2022. A
// pair of rows using from and !from with the same month thus splits time without gap or overlap.
constexpr bool from(S s, int y, int m) {
  return s.period >= dateOf(y, m, 1);
}
// Tests a flag of the state, whereas dispKind tests the file type. The tables use both, so
// swapping one for the other changes which rows apply.
constexpr bool disp(S s) {
  return s.has(TReesterFlag::rfDispSchet);
}
constexpr bool vpm(S s) {
  return s.has(TReesterFlag::rfVPM);
}
constexpr bool onk(S s) {
  return s.has(TReesterFlag::rfOnk);
}
constexpr bool reester(S s) {
  return s.has(TReesterFlag::rfReesterSchet);
}
constexpr bool fromSmo(S s) {
  return s.has(TReesterFlag::rfFromSMO);
}
constexpr bool covTest(S s) {
  return s.has(TReesterFlag::rfCovTest);
}
constexpr bool pdfRee(S s) {
  return s.has(TReesterFlag::rfPDFRee);
}
// Covers both directions of the dispensary file, from the MO and from the SMO.
constexpr bool dispKind(S s) {
  return s.fileType == fkDispFromMo || s.fileType == fkDispFromSmo;
}
// Selects by file type the three kinds that come from the SMO; SLUCH uses it for payment and
// sanction rows, where Z_SL relies on the fromSmo flag.
constexpr bool insurerKind(S s) {
  return s.fileType == fkHFromSmo || s.fileType == fkDispFromSmo || s.fileType == fkTFromSmo;
}
// File-type counterpart of vpm, used by the rows of SLUCH.
constexpr bool vmpKind(S s) {
  return s.fileType == fkTFromMo || s.fileType == fkTFromSmo;
}

// Conditions shared by several rows.
constexpr bool notDisp(S s) {
  return !disp(s);
}
constexpr bool notDispKind(S s) {
  return !dispKind(s);
}
// Under the disp flag these rows end with June 2021: a period in June still has them, July does
// not. With the covTest flag they are absent whatever the period.
constexpr bool withCaseIds(S s) {
  return (!disp(s) || !from(s, 2021, 7)) && !covTest(s);
}
constexpr bool reesterOrOnk(S s) {
  return reester(s) || onk(s);
}
// Strict comparison: version 310 fails and 311 passes. Rows meant for the older layout must use <=
// 310 or the negation to stay complementary.
constexpr bool above310(S s) {
  return s.version > 310;
}
// The version limit binds only the onk flag; vpm or pdfRee bring in the oncology blocks at any
// version.
constexpr bool onkBlocks(S s) {
  return (above310(s) && onk(s)) || vpm(s) || pdfRee(s);
}
constexpr bool dispFrom2017(S s) {
  return dispKind(s) && from(s, 2017, 1);
}
// Same period limit as withCaseIds, but without excluding covTest.
constexpr bool notDispOrBefore2107(S s) {
  return !disp(s) || !from(s, 2021, 7);
}

// The array size is deduced from the rows here and in the other row tables, so a row can be added
// without touching a count.
constexpr std::array kZlList = {
    block("ZGLV", false, true),
    block("SCHET", false, true),
    block("ZAP", true, true),
};

constexpr std::array kZglv = {
    el("VERSION", vkText, 5, n, "", false, true),
    el("DATA", vkDate, n, n, "", false, true),
    el("FILENAME", vkText, 26, n, "", false, true),
    el("SD_Z", vkInteger, 9, n, "", false, true, [](S s) { return from(s, 2017, 1); }),
};

// Variant of ZGLV for the personal data file: FILENAME1 takes the place of SD_Z. It is missing
// from kBlocks because it shares its name with kZglv, so catalogueOf selects it separately.
constexpr std::array kZglvPersonal = {
    el("VERSION", vkText, 5, n, "", false, true),
    el("DATA", vkDate, n, n, "", false, true),
    el("FILENAME", vkText, 26, n, "", false, true),
    el("FILENAME1", vkText, 26, n, "", false, true),
};

// CODE to DSCHET apply in every state. The withCaseIds rows drop out together, the fromSmo rows
// add the accepted sum and the sanction totals, and DISP is required only under the disp flag.
constexpr std::array kSchet = {
    el("CODE", vkInteger, 8, n, "", false, true),
    el("CODE_MO", vkTextCode, 6, n, "F003", false, true),
    el("YEAR", vkInteger, 4, n, "", false, true),
    el("MONTH", vkInteger, 2, n, "", false, true),
    el("NSCHET", vkText, 15, n, "", false, true),
    el("DSCHET", vkDate, n, n, "", false, true),
    el("PLAT", vkTextCode, 5, n, "F002", false, false),
    el("PR_NOV", vkInteger, 4, n, "", false, true, withCaseIds),
    el("OSN_NSCHET", vkText, 15, n, "", false, false, withCaseIds),
    el("OSN_DSCHET", vkDate, n, n, "", false, false, withCaseIds),
    el("FIRSTNAME", vkText, 15, n, "", false, false, withCaseIds),
    el("SUMMAV", vkDecimal, 15, 2, "", false, true),
    el("COMENTS", vkText, 250, n, "", false, false),
    el("SUMMAP", vkDecimal, 15, 2, "", false, true, fromSmo),
    el("SANK_MEK", vkDecimal, 15, 2, "", false, false, fromSmo),
    el("SANK_MEE", vkDecimal, 15, 2, "", false, false, fromSmo),
    el("SANK_EKMP", vkDecimal, 15, 2, "", false, false, fromSmo),
    el("DISP", vkTextCode, 4, n, "V016", false, true, disp),
};

// The three case rows exclude each other. Version 299 gives SLUCH; version 300 gives a repeatable
// Z_SL in July 2018 and a single one from August 2018. Changing one bound without its partner
// would leave a state with no case block or with two.
constexpr std::array kZap = {
    el("N_ZAP", vkInteger, 8, n, "", false, true),
    el("PR_NOV", vkInteger, 1, 3, "", false, true),
    block("PACIENT", false, true),
    block("Z_SL", true, true, [](S s) { return s.version >= 300 && !from(s, 2018, 8); }),
    block("Z_SL", false, true, [](S s) { return s.version >= 300 && from(s, 2018, 8); }),
    block("SLUCH", true, true, [](S s) { return s.version < 300; }),
};

// NPOLIS appears twice because it turns from required to optional in January 2022. ENP is optional
// throughout but starts at different times: August 2021 under the disp flag, January 2022 under
// the reester flag.
constexpr std::array kPacient = {
    el("ID_PAC", vkText, 36, n, "", false, true),
    el("VPOLIS", vkIntegerCode, 1, n, "F008", false, true),
    el("SPOLIS", vkText, 10, n, "", false, false),
    el("NPOLIS", vkPolicy, 20, n, "", false, true, [](S s) { return !from(s, 2022, 1); }),
    el("NPOLIS", vkPolicy, 20, n, "", false, false, [](S s) { return from(s, 2022, 1); }),
    el("ENP", vkPolicy, 16, n, "", false, false,
       [](S s) { return (disp(s) && from(s, 2021, 8)) || (reester(s) && from(s, 2022, 1)); }),
    el("ST_OKATO", vkText, 5, n, "", false, false),
    el("SMO", vkTextCode, 5, n, "F002", false, false),
    el("SMO_OGRN", vkText, 15, n, "", false, false),
    el("SMO_OK", vkText, 5, n, "", false, false),
    el("SMO_NAM", vkText, 100, n, "", false, false),
    el("INV", vkInteger, 1, 4, "", false, false, reesterOrOnk),
    el("MSE", vkInteger, 1, 1, "", false, false, [](S s) { return !disp(s) && from(s, 2018, 5); }),
    el("NOVOR", vkNoFormat, 9, n, "", false, true,
       [](S s) { return !dispKind(s) || from(s, 2018, 5); }),
    el("VNOV_D", vkInteger, 4, n, "", false, false, notDispKind),
    el("SOC", vkText, 3, n, "", false, true, [](S s) { return from(s, 2025, 1); }),
};

// KD_Z is required with the vpm flag and optional without it, and absent under disp in both cases.
// SANK sits here only above version 310; for lower versions the matching row is in kSl, so
// sanctions belong to one level at a time.
constexpr std::array kZSl = {
    el("IDCASE", vkInteger, 11, n, "", false, true),
    el("IDCASE_MO", vkText, 36, n, "", false, true, withCaseIds),
    el("USL_OK", vkIntegerCode, 2, n, "V006", false, true, notDisp),
    el("VIDPOM", vkIntegerCode, 4, n, "V008", false, true),
    el("FOR_POM", vkIntegerCode, 1, n, "V014", false, true, notDisp),
    el("STAT", vkInteger, 2, 3, "", false, true, withCaseIds),
    el("NPR_MO", vkTextCode, 6, n, "F003", false, false, notDisp),
    el("NPR_DATE", vkDate, n, n, "", false, false, notDisp),
    el("LPU", vkTextCode, 6, n, "F003", false, true),
    el("VBR", vkInteger, 1, 1, "", false, true, disp),
    el("DATE_Z_1", vkDate, n, n, "", false, true),
    el("DATE_Z_2", vkDate, n, n, "", false, true),
    el("P_OTK", vkInteger, 1, 1, "", false, true, disp),
    el("RSLT_D", vkIntegerCode, 2, n, "V017", false, true, disp),
    el("KD_Z", vkInteger, 3, n, "", false, true, [](S s) { return !disp(s) && vpm(s); }),
    el("KD_Z", vkInteger, 3, n, "", false, false, [](S s) { return !disp(s) && !vpm(s); }),
    el("VNOV_M", vkInteger, 4, n, "", true, false, notDisp),
    el("RSLT", vkIntegerCode, 3, n, "V009", false, true, notDisp),
    el("ISHOD", vkIntegerCode, 3, n, "V012", false, true, notDisp),
    el("OS_SLUCH", vkInteger, 1, n, "", true, false),
    el("VB_P", vkInteger, 1, 1, "", false, false, reester),
    block("SL", true, true),
    el("IDSP", vkInteger, 2, n, "", false, true),
    el("SUMV", vkDecimal, 15, 2, "", false, true),
    el("OPLATA", vkInteger, 1, 3, "", false, true, fromSmo),
    el("SUMP", vkDecimal, 15, 2, "", false, true, fromSmo),
    block("SANK", true, false, [](S s) { return fromSmo(s) && above310(s); }),
    el("SANK_IT", vkDecimal, 15, 2, "", false, false, fromSmo),
};

// METOD_HMP grows from 3 to 4 characters in January 2021, the same month in which GRUP_HGR becomes
// required, so these conditions must move together. Diagnoses also have two shapes: plain repeated
// DS2 values without the disp flag, DS2_N blocks with it. DS_ONK needs a version above 310 and, in
// a reester state, the pdfRee flag as well.
constexpr std::array kSl = {
    el("SL_ID", vkText, 36, n, "", false, true),
    el("VID_HMP", vkTextCode, 12, n, "V018", false, true, vpm),
    el("METOD_HMP", vkIntegerCode, 3, n, "V019", false, true,
       [](S s) { return vpm(s) && !from(s, 2021, 1); }),
    el("METOD_HMP", vkIntegerCode, 4, n, "V019", false, true,
       [](S s) { return vpm(s) && from(s, 2021, 1); }),
    el("GRUP_HGR", vkInteger, 3, n, "", false, true,
       [](S s) { return vpm(s) && from(s, 2021, 1); }),
    el("LPU_1", vkText, 8, n, "", false, false),
    el("PODR", vkText, 12, n, "", false, false, notDisp),
    el("PROFIL", vkIntegerCode, 3, n, "V002", false, true, notDisp),
    el("PROFIL_K", vkIntegerCode, 3, n, "V020", false, false, notDisp),
    el("DET", vkInteger, 1, 1, "", false, true, notDisp),
    el("P_CEL", vkTextCode, 3, n, "V025", false, false, reesterOrOnk),
    el("TAL_D", vkDate, n, n, "", false, true, vpm),
    el("TAL_NUM", vkText, 20, n, "", false, true, vpm),
    el("TAL_P", vkDate, n, n, "", false, true, vpm),
    el("NHISTORY", vkText, 50, n, "", false, true),
    el("P_PER", vkInteger, 1, 4, "", false, false, reesterOrOnk),
    el("DATE_1", vkDate, n, n, "", false, true),
    el("DATE_2", vkDate, n, n, "", false, true),
    el("KD", vkInteger, 3, n, "", false, false, reesterOrOnk),
    el("WEI", vkDecimal, 3, 1, "", false, false,
       [](S s) { return reester(s) && from(s, 2022, 1); }),
    el("DS0", vkDiagnosis, 8, n, "M001", false, false, notDisp),
    el("DS1", vkDiagnosis, 8, n, "M001", false, true),
    el("DS1_PR", vkInteger, 1, 1, "", false, false, disp),
    el("DS2", vkDiagnosis, 8, n, "M001", true, false, notDisp),
    el("DS3", vkDiagnosis, 8, n, "M001", true, false, notDisp),
    el("C_ZAB", vkIntegerCode, 1, n, "V027", false, false, above310),
    el("DS_ONK", vkInteger, 1, 1, "", false, false,
       [](S s) { return above310(s) && (!reester(s) || pdfRee(s)); }),
    el("PR_D_N", vkInteger, 1, 3, "", false, false, disp),
    block("DS2_N", true, false, disp),
    block("NAZ", true, false, disp),
    el("DN", vkInteger, 1, 6, "", false, false, reesterOrOnk),
    el("CODE_MES1", vkTextCode, 20, n, "V001_M", true, false, notDisp),
    el("CODE_MES2", vkTextCode, 20, n, "V001_M", false, false, notDisp),
    block("NAPR", true, false, onkBlocks),
    block("CONS", true, false, onkBlocks),
    block("ONK_SL", false, false, onkBlocks),
    block("KSG_KPG", false, false, notDisp),
    el("REAB", vkInteger, 1, 1, "", false, false, notDisp),
    el("PRVS", vkIntegerCode, 4, n, "V021", false, true, notDisp),
    el("VERS_SPEC", vkText, 4, n, "", false, true, notDisp),
    el("DOLGNOST", vkInteger, 4, n, "", false, true, [](S s) { return !disp(s) && !covTest(s); }),
    el("IDDOKT", vkText, 25, n, "", false, true, notDisp),
    el("TIME_V", vkText, 8, n, "", false, false, reester),
    el("TIME_P", vkText, 8, n, "", false, false, reester),
    el("DTP", vkInteger, 1, 1, "", false, false, reester),
    el("ED_COL", vkDecimal, 5, 2, "", false, false),
    el("TARIF", vkDecimal, 15, 2, "", false, false),
    el("SUM_M", vkDecimal, 15, 2, "", false, true),
    block("LEK_PR", true, false, [](S s) { return reester(s) && from(s, 2022, 1); }),
    block("SANK", true, false, [](S s) { return fromSmo(s) && s.version < 311; }),
    block("USL", true, false),
    el("COMENTSL", vkText, 250, n, "", false, false),
};

// WEI has two decimals here but one in kSl, so the two rows are not interchangeable. ONK_USL
// follows the version alone, a condition separate from onkBlocks, which governs ONK_SL itself.
constexpr std::array kOnkSl = {
    el("DS1_T", vkInteger, 2, n, "", false, true),
    el("STAD", vkIntegerCode, 4, n, "N002", false, false),
    el("ONK_T", vkIntegerCode, 5, n, "N003", false, false),
    el("ONK_N", vkIntegerCode, 5, n, "N004", false, false),
    el("ONK_M", vkIntegerCode, 5, n, "N005", false, false),
    el("MTSTZ", vkInteger, 1, 1, "", false, false),
    el("SOD", vkDecimal, 3, 2, "", false, false),
    el("K_FR", vkInteger, 2, n, "", false, false, above310),
    el("WEI", vkDecimal, 3, 2, "", false, false, above310),
    el("HEI", vkInteger, 3, n, "", false, false, above310),
    el("BSA", vkDecimal, 1, 2, "", false, false, above310),
    block("B_DIAG", true, false),
    block("B_PROT", true, false),
    block("ONK_USL", true, false, above310),
};

// DIAG_DATE is required above version 310 and absent below, while REC_RSLT appears at the same
// point but stays optional.
constexpr std::array kBDiag = {
    el("DIAG_DATE", vkDate, n, n, "", false, true, above310),
    el("DIAG_TIP", vkInteger, 1, 2, "", false, true),
    el("DIAG_CODE", vkInteger, 3, n, "", false, true),
    el("DIAG_RSLT", vkInteger, 3, n, "", false, true),
    el("REC_RSLT", vkInteger, 1, 1, "", false, false, above310),
};

constexpr std::array kBProt = {
    el("PROT", vkIntegerCode, 1, n, "N001", false, true),
    el("D_PROT", vkDate, n, n, "", false, true),
};

// The criteria rows shift with the version. Up to 310 there are DKK1 and a free-text DKK2; at 311
// DKK1 remains and DKK2 needs the onk flag and is checked against V024; above 311 the repeatable
// CRIT replaces DKK1. K_ZP is required from January 2024.
constexpr std::array kKsgKpg = {
    el("N_KSG", vkTextCode, 20, n, "V023", false, false),
    el("VER_KSG", vkInteger, 4, n, "", false, true),
    el("KSG_PG", vkInteger, 1, 1, "", false, true),
    el("N_KPG", vkIntegerCode, 2, n, "V026", false, false),
    el("KOEF_Z", vkDecimal, 2, 5, "", false, true),
    el("KOEF_UP", vkDecimal, 2, 5, "", false, true),
    el("BZTSZ", vkDecimal, 6, 2, "", false, true),
    el("KOEF_D", vkDecimal, 2, 5, "", false, true),
    el("KOEF_U", vkDecimal, 2, 5, "", false, true),
    el("K_ZP", vkDecimal, 2, 5, "", false, true, [](S s) { return from(s, 2024, 1); }),
    el("CRIT", vkTextCode, 10, n, "V024", true, false, [](S s) { return s.version > 311; }),
    el("DKK1", vkTextCode, 10, n, "V024", false, false, [](S s) { return s.version <= 311; }),
    el("DKK2", vkText, 10, n, "", false, false, [](S s) { return s.version <= 310; }),
    el("DKK2", vkTextCode, 10, n, "V024", false, false, [](S s) { return above310(s) && onk(s); }),
    el("SL_K", vkInteger, 1, 1, "", false, true),
    el("IT_SL", vkDecimal, 1, 5, "", false, false),
    block("SL_KOEF", true, false),
};

// Z_SL is a repeated decimal value here, not the case block of the same name. catalogueOf knows
// only the block name and returns kZSl for it, so the type in the row has to decide whether to
// descend.
constexpr std::array kSlKoef = {
    el("IDSL", vkInteger, 4, n, "", false, true),
    el("Z_SL", vkDecimal, 1, 5, "", true, true),
};

// S_TIP is limited to 3 in both rows, but is checked against F006 only above version 310. From
// there on the act's date and number are required too, and the expert codes in CODE_EXP may
// repeat.
constexpr std::array kSank = {
    el("S_CODE", vkText, 36, n, "", false, true),
    el("S_SUM", vkDecimal, 15, 2, "", false, true),
    el("S_TIP", vkIntegerCode, 1, 3, "F006", false, true, above310),
    el("S_TIP", vkInteger, 1, 3, "", false, true, [](S s) { return !above310(s); }),
    el("S_OSN", vkIntegerCode, 3, n, "F014", false, true),
    el("DATE_ACT", vkDate, n, n, "", false, true, above310),
    el("NUM_ACT", vkText, 30, n, "", false, true, above310),
    el("CODE_EXP", vkTextCode, 8, n, "F004", true, false, above310),
    el("S_COM", vkText, 250, n, "", false, false),
    el("S_IST", vkInteger, 1, 1, "", false, true),
};

// The staff rows vanish only when all three hold: period from August 2021, disp flag and reester
// flag. A disp state in July 2021 still has them.
constexpr bool uslStaff(S s) {
  return !from(s, 2021, 8) || !disp(s) || !reester(s);
}
// The quantity is absent only above version 310 with the disp flag set; at version 310 it is still
// present.
constexpr bool kolUslPresent(S s) {
  return s.version <= 310 || !disp(s);
}
// Quantity and sum are optional only for the dispensary file types up to version 310. This decides
// whether a row is required, while kolUslPresent decides whether the quantity exists at all.
constexpr bool sumRequired(S s) {
  return above310(s) || !dispKind(s);
}

// Paired rows share a presence condition and differ in one property. VID_VME uses V019 with the
// vpm flag from November 2019 and V001 otherwise; DOLGNOST is required up to version 300 and
// optional above it. MR_USL_N from January 2022 is required in a reester state without the disp
// flag and optional once disp is set, even if both flags are.
constexpr std::array kUsl = {
    el("IDSERV", vkText, 36, n, "", false, true),
    el("LPU", vkTextCode, 6, n, "F003", false, true),
    el("LPU_1", vkText, 8, n, "", false, false),
    el("PODR", vkText, 12, n, "", false, false, notDisp),
    el("PROFIL", vkIntegerCode, 3, n, "V002", false, true, notDisp),
    el("VID_VME", vkTextCode, 15, n, "V019", false, false,
       [](S s) { return !disp(s) && vpm(s) && from(s, 2019, 11); }),
    el("VID_VME", vkTextCode, 15, n, "V001", false, false,
       [](S s) { return !disp(s) && !(vpm(s) && from(s, 2019, 11)); }),
    el("DET", vkInteger, 1, n, "", false, true, notDisp),
    el("DATE_IN", vkDate, n, n, "", false, true),
    el("DATE_OUT", vkDate, n, n, "", false, true),
    el("P_OTK", vkInteger, 1, 1, "", false, true, dispFrom2017),
    el("DS", vkDiagnosis, 10, n, "M001", false, true, notDispKind),
    el("CODE_USL", vkTextCode, 20, n, "V001", false, true),
    el("KOL_USL", vkDecimal, 6, 2, "", false, true,
       [](S s) { return kolUslPresent(s) && sumRequired(s); }),
    el("KOL_USL", vkDecimal, 6, 2, "", false, false,
       [](S s) { return kolUslPresent(s) && !sumRequired(s); }),
    el("TARIF", vkDecimal, 15, 2, "", false, false),
    el("SUMV_USL", vkDecimal, 15, 2, "", false, true, sumRequired),
    el("SUMV_USL", vkDecimal, 15, 2, "", false, false, [](S s) { return !sumRequired(s); }),
    el("PRVS", vkIntegerCode, 9, n, "V021", false, false, uslStaff),
    el("CODE_MD", vkText, 25, n, "", false, false, uslStaff),
    el("DOLGNOST", vkInteger, 4, n, "", false, true,
       [](S s) { return notDispOrBefore2107(s) && s.version <= 300; }),
    el("DOLGNOST", vkInteger, 4, n, "", false, false,
       [](S s) { return notDispOrBefore2107(s) && s.version > 300; }),
    el("NPL", vkInteger, 1, 4, "", false, false, reesterOrOnk),
    el("TOOTH", vkText, 100, n, "", false, false, notDispOrBefore2107),
    block("MED_DEV", true, false, [](S s) { return reester(s) && from(s, 2022, 1); }),
    block("MR_USL_N", true, true,
          [](S s) { return (reester(s) || disp(s)) && from(s, 2022, 1) && !disp(s); }),
    block("MR_USL_N", true, false,
          [](S s) { return (reester(s) || disp(s)) && from(s, 2022, 1) && disp(s); }),
    el("COMENTU", vkText, 250, n, "", false, false),
};

// The referral date and kind are required; the receiving organisation, NAPR_MO, is known only
// above version 310.
constexpr std::array kNapr = {
    el("NAPR_DATE", vkDate, n, n, "", false, true),
    el("NAPR_MO", vkTextCode, 6, n, "F003", false, false, above310),
    el("NAPR_V", vkIntegerCode, 2, n, "V028", false, true),
    el("MET_ISSL", vkIntegerCode, 2, n, "V029", false, false),
    el("NAPR_USL", vkTextCode, 15, n, "V001", false, false),
};

// LEK_PR also occurs directly in SL. Its rows are chosen by the state and not by the parent block,
// so both places get the same table for the same state.
constexpr std::array kOnkUsl = {
    el("PR_CONS", vkInteger, 1, 3, "", false, false, [](S s) { return s.version <= 310; }),
    el("USL_TIP", vkIntegerCode, 1, n, "N013", false, true),
    el("HIR_TIP", vkInteger, 1, n, "", false, false),
    el("LEK_TIP_L", vkIntegerCode, 1, n, "N015", false, false),
    el("LEK_TIP_V", vkIntegerCode, 1, n, "N016", false, false),
    el("PPTR", vkInteger, 1, 1, "", false, false, [](S s) { return s.version > 311; }),
    block("LEK_PR", true, false, above310),
    el("LUCH_TIP", vkIntegerCode, 1, n, "N017", false, false),
};

// NAZ_SP and NAZ_IDDOKT replace each other in August 2021: July 2021 has the optional NAZ_SP,
// August the required NAZ_IDDOKT. Both are checked against V021, so only name and obligation
// change.
constexpr std::array kNaz = {
    el("NAZ_N", vkInteger, 1, n, "", false, true),
    el("NAZ_R", vkInteger, 2, 6, "", false, true),
    el("NAZ_SP", vkIntegerCode, 4, n, "V021", false, false, [](S s) { return !from(s, 2021, 8); }),
    el("NAZ_IDDOKT", vkIntegerCode, 4, n, "V021", false, true,
       [](S s) { return from(s, 2021, 8); }),
    el("NAZ_V", vkInteger, 1, 4, "", false, false),
    el("NAZ_USL", vkTextCode, 15, n, "V001", false, false, above310),
    el("NAPR_DATE", vkDate, n, n, "", false, false, above310),
    el("NAPR_MO", vkTextCode, 6, n, "F003", false, false, above310),
    el("NAZ_PMP", vkIntegerCode, 3, n, "V002", false, false),
    el("NAZ_PK", vkIntegerCode, 3, n, "V020", false, false),
};

constexpr std::array kCons = {
    el("PR_CONS", vkIntegerCode, 1, n, "N019", false, true),
    el("DT_CONS", vkDate, n, n, "", false, false),
};

// LEK_PR of oncology and high-tech registries.
constexpr std::array kLekPrOnco = {
    el("REGNUM", vkText, 40, n, "", false, true, [](S s) { return s.version < 312; }),
    el("REGNUM", vkTextCode, 6, n, "N020", false, true, [](S s) { return s.version >= 312; }),
    el("REGNUM_DOP", vkText, 25, n, "", false, false, [](S s) { return from(s, 2025, 1); }),
    el("CODE_SH", vkText, 10, n, "", false, true),
    el("DATE_INJ", vkDate, n, n, "", true, true, [](S s) { return !from(s, 2025, 1); }),
    block("INJ", true, true, [](S s) { return from(s, 2025, 1); }),
};

// Root of the personal data file. Its ZGLV resolves to kZglvPersonal only when the state's file
// type is fkPersonal, so the type must be set before the lookup.
constexpr std::array kPersList = {
    block("ZGLV", false, true),
    block("PERS", true, true),
};

// The surname, first name and patronymic are optional, and DOST may repeat. The elements ending in
// _P mirror the person's own with the same limits, but none of them is required. DOCDATE and
// DOCORG are known from November 2019.
constexpr std::array kPers = {
    el("ID_PAC", vkText, 36, n, "", false, true),
    el("FAM", vkText, 40, n, "", false, false),
    el("IM", vkText, 40, n, "", false, false),
    el("OT", vkText, 40, n, "", false, false),
    el("W", vkInteger, 1, 2, "", false, true),
    el("DR", vkDate, n, n, "", false, true),
    el("DOST", vkInteger, 1, 6, "", true, false),
    el("TEL", vkText, 100, n, "", false, false),
    el("FAM_P", vkText, 40, n, "", false, false),
    el("IM_P", vkText, 40, n, "", false, false),
    el("OT_P", vkText, 40, n, "", false, false),
    el("W_P", vkInteger, 1, 2, "", false, false),
    el("DR_P", vkDate, n, n, "", false, false),
    el("DOST_P", vkInteger, 1, 6, "", true, false),
    el("MR", vkText, 100, n, "", false, false),
    el("DOCTYPE", vkTextCode, 2, n, "F011", false, false),
    el("DOCSER", vkText, 10, n, "", false, false),
    el("DOCNUM", vkText, 20, n, "", false, false),
    el("DOCDATE", vkDate, n, n, "", false, false, [](S s) { return from(s, 2019, 11); }),
    el("DOCORG", vkText, 1000, n, "", false, false, [](S s) { return from(s, 2019, 11); }),
    el("SNILS", vkText, 14, n, "", false, false),
    el("OKATOG", vkText, 11, n, "", false, false),
    el("OKATOP", vkText, 11, n, "", false, false),
    el("COMENTP", vkText, 250, n, "", false, false),
};

// DS2 is required inside this block, unlike the optional DS2 directly in SL.
constexpr std::array kDs2N = {
    el("DS2", vkDiagnosis, 8, n, "M001", false, true),
    el("DS2_PR", vkInteger, 1, 1, "", false, false),
    el("PR_DS2_N", vkInteger, 1, 3, "", false, true),
};

// From February 2018 CODE_MES1 and CODE_MES2 are checked against V001_M; before that they are
// plain text of the same length. Each code therefore needs two rows in kSluch, one per side of
// this date.
constexpr bool legacyMes(S s) {
  return from(s, 2018, 2);
}

// SLUCH of the legacy format.
constexpr std::array kSluch = {
    el("IDCASE", vkInteger, 11, n, "", false, true),
    el("USL_OK", vkIntegerCode, 2, n, "V006", false, true, notDispKind),
    el("VIDPOM", vkIntegerCode, 4, n, "V008", false, true),
    el("FOR_POM", vkIntegerCode, 1, n, "V014", false, true, notDispKind),
    el("VID_HMP", vkTextCode, 12, n, "V018", false, true, vmpKind),
    el("METOD_HMP", vkIntegerCode, 3, n, "V019", false, true, vmpKind),
    el("NPR_MO", vkTextCode, 6, n, "F003", false, false, notDispKind),
    el("EXTR", vkInteger, 2, 2, "", false, false, notDispKind),
    el("LPU", vkTextCode, 6, n, "F003", false, true),
    el("LPU_1", vkText, 8, n, "", false, false),
    el("PODR", vkText, 12, n, "", false, false, notDispKind),
    el("PROFIL", vkIntegerCode, 3, n, "V002", false, true, notDispKind),
    el("DET", vkInteger, 1, 1, "", false, true, notDispKind),
    el("TAL_D", vkDate, n, n, "", false, true, [](S s) { return vmpKind(s) && from(s, 2017, 1); }),
    el("TAL_P", vkDate, n, n, "", false, true, [](S s) { return vmpKind(s) && from(s, 2017, 1); }),
    el("VBR", vkInteger, 1, 1, "", false, true, dispFrom2017),
    el("NHISTORY", vkText, 50, n, "", false, true),
    el("P_PER", vkInteger, 1, 4, "", false, false,
       [](S s) {
         // Tests the file type for both senders, since an H file may come from the MO or from the
         // SMO.
         return (s.fileType == fkHFromMo || s.fileType == fkHFromSmo) && from(s, 2017, 1);
       }),
    el("P_OTK", vkInteger, 1, 1, "", false, true, dispFrom2017),
    el("DATE_1", vkDate, n, n, "", false, true),
    el("DATE_2", vkDate, n, n, "", false, true),
    el("DS1", vkDiagnosis, 8, n, "M001", false, true),
    el("DS1_PR", vkInteger, 1, 1, "", false, false, dispFrom2017),
    el("DS0", vkDiagnosis, 8, n, "M001", false, false, notDispKind),
    el("DS2", vkDiagnosis, 8, n, "M001", true, false, notDispKind),
    el("DS3", vkDiagnosis, 8, n, "M001", true, false, notDispKind),
    el("RSLT_D", vkIntegerCode, 2, n, "V017", false, false, dispKind),
    el("NAZR", vkInteger, 2, 6, "", true, false, dispFrom2017),
    el("NAZ_SP", vkIntegerCode, 4, n, "V015", true, false, dispFrom2017),
    el("NAZ_V", vkInteger, 1, 3, "", true, false, dispFrom2017),
    el("NAZ_PMP", vkIntegerCode, 1, n, "V002", true, false, dispFrom2017),
    el("NAZ_PK", vkIntegerCode, 1, n, "V020", true, false, dispFrom2017),
    el("PR_D_N", vkInteger, 1, 3, "", false, false, dispFrom2017),
    el("VNOV_M", vkInteger, 4, n, "", true, false, notDispKind),
    el("CODE_DKK", vkTextCode, 10, n, "V001_M_D", false, false,
       [](S s) { return !dispKind(s) && from(s, 2018, 1); }),
    el("VK", vkInteger, 1, 1, "", false, false,
       [](S s) { return !dispKind(s) && from(s, 2018, 1); }),
    el("CODE_MES1", vkTextCode, 20, n, "V001_M", true, false,
       [](S s) { return !dispKind(s) && legacyMes(s); }),
    el("CODE_MES1", vkText, 20, n, "", true, false,
       [](S s) { return !dispKind(s) && !legacyMes(s); }),
    el("CODE_MES2", vkTextCode, 20, n, "V001_M", false, false,
       [](S s) { return !dispKind(s) && legacyMes(s); }),
    el("CODE_MES2", vkText, 20, n, "", false, false,
       [](S s) { return !dispKind(s) && !legacyMes(s); }),
    el("RSLT", vkIntegerCode, 3, n, "V009", false, true, notDispKind),
    el("ISHOD", vkIntegerCode, 3, n, "V012", false, true, notDispKind),
    el("PRVS", vkIntegerCode, 4, n, "V015", false, true, notDispKind),
    el("VERS_SPEC", vkText, 4, n, "", false, false, notDispKind),
    el("DOLGNOST", vkInteger, 4, n, "", false, true,
       [](S s) { return !dispKind(s) && !covTest(s); }),
    el("IDDOKT", vkText, 25, n, "", false, true, notDispKind),
    el("OS_SLUCH", vkInteger, 1, n, "", true, false, notDispKind),
    el("IDSP", vkInteger, 2, n, "", false, true),
    el("ED_COL", vkDecimal, 5, 2, "", false, false),
    el("TARIF", vkDecimal, 15, 2, "", false, false),
    el("SUMV", vkDecimal, 15, 2, "", false, true),
    el("OPLATA", vkInteger, 1, 3, "", false, true, insurerKind),
    el("SUMP", vkDecimal, 15, 2, "", false, false, insurerKind),
    el("SANK_IT", vkDecimal, 15, 2, "", false, false, insurerKind),
    block("SANK", true, false, insurerKind),
    block("USL", true, false),
    el("COMENTSL", vkText, 250, n, "", false, false),
};

// The span only refers to its rows. That is sound because the tables are namespace-scope constants
// that live as long as the program; a temporary array here would dangle.
struct NamedBlock {
  std::string_view name;
  std::span<const CatalogueRow> rows;
};

// Blocks with a catalogue of their own, in lookup order.
constexpr std::array<NamedBlock, 22> kBlocks = {{
    {"ZL_LIST", kZlList}, {"ZGLV", kZglv},       {"SCHET", kSchet},
    {"ZAP", kZap},        {"PACIENT", kPacient}, {"SLUCH", kSluch},
    {"SANK", kSank},      {"USL", kUsl},         {"PERS_LIST", kPersList},
    {"PERS", kPers},      {"DS2_N", kDs2N},      {"Z_SL", kZSl},
    {"SL", kSl},          {"ONK_SL", kOnkSl},    {"B_DIAG", kBDiag},
    {"B_PROT", kBProt},   {"KSG_KPG", kKsgKpg},  {"SL_KOEF", kSlKoef},
    {"NAPR", kNapr},      {"ONK_USL", kOnkUsl},  {"NAZ", kNaz},
    {"CONS", kCons},
}};

}  // namespace

// Tries the personal header first, then the table of named blocks, then the names whose content
// depends on the state or has a source of its own. The returned rows are views of the static
// tables and must not be treated as a copy. Apart from the ZGLV and LEK_PR cases the state is not
// consulted, so the row conditions still have to be applied to the result.
BlockCatalogue catalogueOf(std::string_view blockName, const logic::CatalogueState& state) {
  // Must come before the loop, which would otherwise return the ordinary kZglv for the same name.
  if (blockName == "ZGLV" && state.fileType == fkPersonal) {
    return {BlockSource::Catalogue, kZglvPersonal};
  }
  // A linear search that stops at the first hit. The names in kBlocks are unique, so order does
  // not affect the result. The array's explicit size of 22 must equal the number of entries: a
  // larger size would add an entry with an empty name, which an empty blockName would match.
  for (const NamedBlock& named : kBlocks) {
    if (named.name == blockName) {
      return {BlockSource::Catalogue, named.rows};
    }
  }
  if (blockName == "LEK_PR") {
    // The onk and vpm flags win over reester: a state with both onk and reester gets the
    // kLekPrOnco rows.
    if (onk(state) || vpm(state)) {
      return {BlockSource::Catalogue, kLekPrOnco};
    }
    // Without any of the three flags the block has no description, which None expresses together
    // with an empty row list.
    return {reester(state) ? BlockSource::LekPr : BlockSource::None, {}};
  }
  // From here on only the source tag carries information and the rows stay empty, so a caller must
  // look at the tag before concluding that a block has no children.
  if (blockName == "MR_USL_N") {
    return {BlockSource::MrUslN, {}};
  }
  if (blockName == "MED_DEV") {
    return {BlockSource::MedDev, {}};
  }
  if (blockName == "LEK_DOSE") {
    return {BlockSource::LekDose, {}};
  }
  // INJ is a child of LEK_PR in kLekPrOnco from January 2025, where it takes the place of the
  // repeated DATE_INJ. That date is tested by the row, not here.
  if (blockName == "INJ") {
    return {BlockSource::Inj, {}};
  }
  // An unknown name yields a value-initialised result instead of an error.
  return {};
}

}  // namespace flk::zorn200
