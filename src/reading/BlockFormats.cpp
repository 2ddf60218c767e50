/*
 * Holds the element tables of the registry's block kinds and hands out the one for a given kind.
 * The tables are compile-time constants, so spans, row pointers and names taken from them stay
 * valid for the whole run; BlockFormatTable needs this, since it keeps pointers to the rows and
 * recognises a table by its address. It also filters the rows by context, so a name may stand
 * twice in one table as long as the conditions of the two rows exclude each other. Rows that give
 * no presence and since take the defaults of FormatRow.
 */
#include "reading/BlockFormats.h"

#include <array>

namespace flk::reading {
namespace {

using T = ValueType;
using R = Required;
using P = Presence;
constexpr bool M = true;  // the element may repeat

// Registry period bounds of the rows.
constexpr int k20150501 = 20150501;
// Bound of several kSluch rows and of TEL in kPersonalPers. For TAL_D and TAL_P in kSluch the date
// alone is not enough: PeriodFromZArchive also asks for zArchive.
constexpr int k20161001 = 20161001;
// Used by the ST row of kSluch alone. kZap lists SLUCH only before 20180701, so a SLUCH found
// there knows ST for periods from 20170601 up to that day.
constexpr int k20170601 = 20170601;
// The bound at which kZap passes from SLUCH to Z_SL and kUsl changes its set of rows. PeriodFrom
// includes the bound and PeriodBefore excludes it: 20180701 selects the new rows, 20180601 the old
// ones. Period 0, before an account header was read, also selects the old ones.
constexpr int k20180701 = 20180701;
// Bound of NAPR and ONK_USL in kUsl, two months after the other new rows there; for period
// 20180801 both names are still unknown to the table.
constexpr int k20180901 = 20180901;

// NAME, TYPE, MAXLEN, MAXVAL, SPRAV, SPRAVKEY, MULT, ldrec_, presence, since
constexpr FormatRow kSchet[] = {
    {"CODE", T::Text, 10, 0, "", "", false, R::Yes},
    {"CODE_MO", T::TextCode, 6, 0, "tblF003", "MCOD", false, R::Yes},
    {"YEAR", T::Integer, 4, 0, "", "", false, R::Yes},
    {"MONTH", T::Integer, 2, 12, "", "", false, R::Yes},
    {"NSCHET", T::Text, 15, 0, "", "", false, R::Yes},
    {"DSCHET", T::Date, 0, 0, "", "", false, R::Yes},
    {"PLAT", T::TextCode, 5, 0, "tblF002", "SMOCOD", false, R::No},
    {"EMAIL", T::Text, 50, 0, "", "", false, R::Yes},
    {"PR_NOV", T::Integer, 1, 1, "", "", false, R::Yes},
    {"OSN_NSCHET", T::Text, 15, 0, "", "", false, R::No},
    {"OSN_DSCHET", T::Date, 0, 0, "", "", false, R::No},
    {"SUMMAV", T::Decimal, 15, 2, "", "", false, R::NotPdf},
    {"COMMENT", T::Text, 250, 0, "", "", false, R::No},
    {"SUMMAP", T::Decimal, 15, 2, "", "", false, R::No},
    {"SANK_MEK", T::Decimal, 15, 2, "", "", false, R::No},
    {"SANK_MEE", T::Decimal, 15, 2, "", "", false, R::No},
    {"SANK_EKMP", T::Decimal, 15, 2, "", "", false, R::No},
};

// Exactly one of Z_SL and SLUCH applies in a given period, because both rows share one bound.
// Change the two together, or some periods would require both blocks and others neither. Period
// 20180601 gives N_ZAP, PACIENT and SLUCH; 20180701 gives Z_SL in place of SLUCH.
constexpr FormatRow kZap[] = {
    {"N_ZAP", T::Integer, 5, 0, "", "", false, R::Yes},
    {"PACIENT", T::Block, 0, 0, "", "", false, R::Yes},
    {"Z_SL", T::Block, 0, 0, "", "", M, R::Yes, P::PeriodFrom, k20180701},
    {"SLUCH", T::Block, 0, 0, "", "", M, R::Yes, P::PeriodBefore, k20180701},
};

// ST_OKATO and MSE depend on the header version, not on the period: without version 3 they are
// left out of the table, so find returns null for them instead of an optional row. ID_PAC has 36
// here but 16 in kPersonalPers, so the two rows are not copies of each other.
constexpr FormatRow kPacient[] = {
    {"ID_PAC", T::Text, 36, 0, "", "", false, R::Yes},
    {"VPOLIS", T::IntegerCode, 1, 0, "tblF008", "ID", false, R::Yes},
    {"SPOLIS", T::Text, 10, 0, "", "", false, R::No},
    {"NPOLIS", T::Document, 20, 0, "", "", false, R::Yes},
    {"ST_OKATO", T::Text, 5, 0, "", "", false, R::No, P::Version3},
    {"SMO", T::TextCode, 6, 0, "tblF002", "SMOCOD", false, R::Yes},
    {"REGION", T::TextCode, 2, 0, "tblF010", "KOD_TF", false, R::Yes},
    {"INV", T::Integer, 1, 4, "", "", false, R::No},
    {"MSE", T::Integer, 1, 4, "", "", false, R::No, P::Version3},
    {"NOVOR", T::Newborn, 9, 0, "", "", false, R::Yes},
    {"VNOV_D", T::Integer, 4, 0, "", "", false, R::No},
};

// No row here names a presence, so the context changes only which rows are required. P_OTK and
// RSLT_D become required when dispFile is set, and OPLATA, SUMP and SAN_KIT when fromSmo is set;
// otherwise they stay in the table as optional rows that find still returns.
constexpr FormatRow kZSl[] = {
    {"IDCASE", T::Integer, 8, 0, "", "", false, R::Yes},
    {"IDCASE_MO", T::Text, 36, 0, "", "", false, R::Yes},
    {"USL_OK", T::IntegerCode, 2, 0, "tblV006", "ID", false, R::Yes},
    {"VIDPOM", T::IntegerCode, 4, 0, "tblV008", "ID", false, R::Yes},
    {"FOR_POM", T::IntegerCode, 1, 0, "tblV014", "IDFRMP", false, R::Yes},
    {"STAT", T::Integer, 2, 3, "", "", false, R::Yes},
    {"NPR_MO", T::TextCode, 6, 0, "tblF003", "MCOD", false, R::No},
    {"NPR_DATE", T::Date, 0, 0, "", "", false, R::No},
    {"PODR", T::Text, 120, 0, "", "", false, R::No},
    {"LPU", T::TextCode, 6, 0, "tblF003", "MCOD", false, R::Yes},
    {"VBR", T::Integer, 1, 1, "", "", false, R::No},
    {"DATE_Z_1", T::Date, 0, 0, "", "", false, R::Yes},
    {"DATE_Z_2", T::Date, 0, 0, "", "", false, R::Yes},
    {"P_OTK", T::Integer, 1, 1, "", "", false, R::Disp},
    {"RSLT_D", T::IntegerCode, 2, 0, "tblV017", "IDDR", false, R::Disp},
    {"KD_Z", T::Integer, 3, 0, "", "", false, R::No},
    {"VNOV_M", T::Integer, 4, 0, "", "", M, R::No},
    {"RSLT", T::IntegerCode, 3, 0, "tblV009", "ID", false, R::Yes},
    {"ISHOD", T::IntegerCode, 3, 0, "tblV012", "ID", false, R::Yes},
    {"OS_SLUCH", T::Integer, 2, 0, "", "", M, R::No},
    {"VB_P", T::Integer, 1, 1, "", "", false, R::No},
    {"SL", T::Block, 1, 1, "", "", M, R::Yes},
    {"IDSP", T::IntegerCode, 2, 0, "tblV010", "ID", false, R::Yes},
    {"SUMV", T::Decimal, 15, 2, "", "", false, R::Yes},
    {"OPLATA", T::Integer, 1, 3, "", "", false, R::FromSmo},
    {"SUMP", T::Decimal, 15, 2, "", "", false, R::FromSmo},
    {"SAN_KIT", T::Decimal, 15, 2, "", "", false, R::FromSmo},
};

// Several names also stand in kZSl or kSluch with other limits: PODR has 80 here, 120 in kZSl and
// 130 in kSluch. An element must therefore be looked up in the table of the block that directly
// holds it. A Block row only makes the nested name known here; the elements inside NAZ or KSG_KPG
// have tables of their own.
constexpr FormatRow kSl[] = {
    {"SL_ID", T::Text, 36, 0, "", "", false, R::Yes},
    {"VID_HMP", T::TextCode, 12, 0, "tblV018", "IDHVID", false, R::No},
    {"METOD_HMP", T::IntegerCode, 3, 0, "tblV019", "IDHM", false, R::No},
    {"LPU_1", T::Text, 8, 0, "", "", false, R::No},
    {"PODR", T::Text, 80, 0, "", "", false, R::No},
    {"PROFIL", T::IntegerCode, 3, 0, "tblV002", "ID", false, R::Yes},
    {"PROFIL_K", T::IntegerCode, 3, 0, "tblV020", "IDK_PR", false, R::No},
    {"DET", T::Integer, 1, 1, "", "", false, R::Yes},
    {"DISP", T::Integer, 1, 0, "", "", false, R::No},
    {"TAL_D", T::Date, 0, 0, "", "", false, R::No},
    {"TAL_NUM", T::Text, 20, 0, "", "", false, R::No},
    {"TAL_P", T::Date, 0, 0, "", "", false, R::No},
    {"P_CEL", T::TextCode, 3, 0, "tblV025", "IDPC", false, R::No},
    {"NHISTORY", T::Text, 50, 0, "", "", false, R::Yes},
    {"P_OTK", T::Integer, 1, 1, "", "", false, R::Disp},
    {"P_PER", T::Integer, 1, 4, "", "", false, R::No},
    {"DATE_1", T::Date, 0, 0, "", "", false, R::Yes},
    {"DATE_2", T::Date, 0, 0, "", "", false, R::Yes},
    {"KD", T::Integer, 3, 0, "", "", false, R::No},
    {"DS0", T::Text, 10, 0, "", "", false, R::No},
    {"DS1", T::Text, 10, 0, "", "", false, R::Yes},
    {"DS2", T::Text, 10, 0, "", "", M, R::No},
    {"DS3", T::Text, 10, 0, "", "", M, R::No},
    {"DS_ONK", T::Integer, 1, 1, "", "", false, R::No},
    {"DS1_PR", T::Integer, 1, 1, "", "", false, R::No},
    {"NAZ", T::Block, 0, 0, "", "", M, R::No},
    {"DN", T::Integer, 1, 6, "", "", false, R::No},
    {"CODE_MES1", T::Text, 20, 0, "", "", M, R::No},
    {"CODE_MES2", T::Text, 20, 0, "", "", false, R::No},
    {"ONK_SL", T::Block, 0, 0, "", "", false, R::No},
    {"KSG_KPG", T::Block, 0, 0, "", "", false, R::No},
    {"REAB", T::Integer, 1, 1, "", "", false, R::No},
    {"PRVS", T::IntegerCode, 4, 0, "tblV021", "IDSPEC", false, R::Yes},
    {"VERS_SPEC", T::Text, 4, 0, "", "", false, R::Yes},
    {"DOLGNOST", T::IntegerCode, 9, 0, "tblV004_D", "ID", false, R::No},
    {"IDDOKT", T::Text, 25, 0, "", "", false, R::Yes},
    {"TIME_V", T::Text, 8, 0, "", "", false, R::No},
    {"TIME_P", T::Text, 8, 0, "", "", false, R::No},
    {"DTP", T::Integer, 1, 1, "", "", false, R::No},
    {"USL", T::Block, 0, 0, "", "", false, R::No},
    {"ED_COL", T::Decimal, 5, 2, "", "", false, R::No},
    {"TARIF", T::Decimal, 15, 2, "", "", false, R::No},
    {"SUM_M", T::Decimal, 15, 2, "", "", false, R::Yes},
    {"SANK", T::Block, 0, 0, "", "", M, R::No},
    {"SANK_MEK", T::Decimal, 15, 2, "", "", false, R::No},
    {"SANK_MEE", T::Decimal, 15, 2, "", "", false, R::No},
    {"SANK_EKMP", T::Decimal, 15, 2, "", "", false, R::No},
    {"EXP", T::Integer, 2, 2, "", "", false, R::No},
    {"COMENT_P", T::Text, 512, 0, "", "", false, R::No},
};

// The set of rows grows with the period: STAT from 20150501, the NAZ rows, P_PER, VBR and PR_D_N
// from 20161001, ST from 20170601. TAL_D and TAL_P are required for period 20161101 in an archive
// whose name begins with "Z"; in another archive they are absent, not optional. Rows shared by
// name with kSl differ in detail, so an edit in one table does not carry over: PRVS refers to
// tblV015 by CODE here and to tblV021 by IDSPEC there, and DOLGNOST is required here but optional
// there.
constexpr FormatRow kSluch[] = {
    {"IDCASE", T::Integer, 8, 0, "", "", false, R::Yes},
    {"IDCASE_MO", T::Text, 36, 0, "", "", false, R::Yes},
    {"USL_OK", T::IntegerCode, 2, 0, "tblV006", "ID", false, R::Yes},
    {"VIDPOM", T::IntegerCode, 4, 0, "tblV008", "ID", false, R::Yes},
    {"FOR_POM", T::Integer, 1, 0, "", "", false, R::Yes},
    {"STAT", T::Integer, 2, 3, "", "", false, R::Yes, P::PeriodFrom, k20150501},
    {"NPR_MO", T::TextCode, 8, 0, "tblF003", "MCOD", false, R::No},
    {"EXTR", T::Integer, 1, 2, "", "", false, R::No},
    {"PODR", T::Text, 130, 0, "", "", false, R::No},
    {"LPU_POD", T::TextCode, 10, 0, "tblF003", "ID_PODR", false, R::Yes},
    {"PROFIL", T::IntegerCode, 3, 0, "tblV002", "ID", false, R::Yes},
    {"DET", T::Integer, 1, 1, "", "", false, R::Yes},
    {"NHISTORY", T::Text, 50, 0, "", "", false, R::Yes},
    {"P_PER", T::Integer, 1, 4, "", "", false, R::No, P::PeriodFrom, k20161001},
    {"VBR", T::Integer, 1, 1, "", "", false, R::No, P::PeriodFrom, k20161001},
    {"DATE_1", T::Date, 0, 0, "", "", false, R::Yes},
    {"DATE_2", T::Date, 0, 0, "", "", false, R::Yes},
    {"DS0", T::Text, 10, 0, "", "", false, R::No},
    {"DS1", T::Text, 10, 0, "", "", false, R::Yes},
    {"DS2", T::Text, 10, 0, "", "", M, R::No},
    {"DS3", T::Text, 10, 0, "", "", M, R::No},
    {"CODE_DKK", T::Text, 10, 1, "", "", false, R::No},
    {"CODE_MES1", T::Text, 7, 0, "", "", false, R::No},
    {"RSLT", T::IntegerCode, 4, 0, "tblV009", "ID", false, R::Yes},
    {"ISHOD", T::IntegerCode, 3, 0, "tblV012", "ID", false, R::Yes},
    {"DOLGNOST", T::IntegerCode, 9, 0, "tblV004_D", "ID", false, R::Yes},
    {"PRVS", T::IntegerCode, 8, 0, "tblV015", "CODE", false, R::Yes},
    {"IDDOKT", T::Text, 16, 0, "", "", false, R::Yes},
    {"OS_SLUCH", T::Integer, 2, 0, "", "", M, R::No},
    {"TAL_D", T::Date, 0, 0, "", "", false, R::Yes, P::PeriodFromZArchive, k20161001},
    {"TAL_P", T::Date, 0, 0, "", "", false, R::Yes, P::PeriodFromZArchive, k20161001},
    {"VID_HMP", T::TextCode, 12, 0, "tblV018", "IDHVID", false, R::No},
    {"METOD_HMP", T::IntegerCode, 3, 0, "tblV019", "IDHM", false, R::No},
    {"RSLT_D", T::IntegerCode, 2, 0, "tblV017", "IDDR", false, R::No},
    {"NAZR", T::Integer, 2, 6, "", "", M, R::No, P::PeriodFrom, k20161001},
    {"NAZ_SP", T::Integer, 4, 0, "", "", M, R::No, P::PeriodFrom, k20161001},
    {"NAZ_V", T::Integer, 1, 3, "", "", M, R::No, P::PeriodFrom, k20161001},
    {"NAZ_PMP", T::Integer, 3, 0, "", "", M, R::No, P::PeriodFrom, k20161001},
    {"NAZ_PK", T::Integer, 3, 0, "", "", M, R::No, P::PeriodFrom, k20161001},
    {"PR_D_N", T::Integer, 1, 1, "", "", false, R::No, P::PeriodFrom, k20161001},
    {"IDSP", T::IntegerCode, 2, 0, "tblV010", "ID", false, R::Yes},
    {"TIME_V", T::Text, 8, 0, "", "", false, R::No},
    {"TIME_P", T::Text, 8, 0, "", "", false, R::No},
    {"DTP", T::Integer, 2, 0, "", "", false, R::No},
    {"ST", T::Integer, 1, 1, "", "", false, R::No, P::PeriodFrom, k20170601},
    {"USL", T::Block, 0, 0, "", "", M, R::Yes},
    {"USL_OTHER", T::Block, 0, 0, "", "", M, R::No},
    {"ED_COL", T::Decimal, 5, 2, "", "", false, R::No},
    {"SUMV", T::Decimal, 15, 2, "", "", false, R::Yes},
    {"KFSK", T::IntegerCode, 2, 0, "tblK006", "CODE", false, R::No},
    {"OPLATA", T::Integer, 1, 3, "", "", false, R::FromSmo},
    {"SUMP", T::Decimal, 15, 2, "", "", false, R::No},
    {"SANK_MEK", T::Decimal, 15, 2, "", "", false, R::No},
    {"SANK_MEE", T::Decimal, 15, 2, "", "", false, R::No},
    {"SANK_EKMP", T::Decimal, 15, 2, "", "", false, R::No},
    {"REFREASON", T::Integer, 2, 0, "", "", M, R::No},
    {"COMENT_P", T::Text, 512, 0, "", "", false, R::No},
};

// N_KSG and N_KPG are both optional, so the required flags alone do not demand that either is
// present; only KSG_PG, between them, must be. SL_KOEF may repeat, and the contents of each one
// are described by kSlKoef.
constexpr FormatRow kKsgKpg[] = {
    {"N_KSG", T::TextCode, 20, 0, "tblV023", "K_KSG", false, R::No},
    {"VER_KSG", T::Integer, 4, 0, "", "", false, R::Yes},
    {"KSG_PG", T::Integer, 1, 1, "", "", false, R::Yes},
    {"N_KPG", T::IntegerCode, 2, 0, "tblV026", "K_KPG", false, R::No},
    {"KOEF_Z", T::Decimal, 2, 5, "", "", false, R::Yes},
    {"KOEF_UP", T::Decimal, 2, 5, "", "", false, R::Yes},
    {"BZTSZ", T::Decimal, 6, 2, "", "", false, R::Yes},
    {"KOEF_D", T::Decimal, 2, 5, "", "", false, R::Yes},
    {"KOEF_U", T::Decimal, 2, 5, "", "", false, R::Yes},
    {"DKK1", T::TextCode, 10, 0, "tblV024", "IDDKK", false, R::No},
    {"DKK2", T::Text, 10, 0, "", "", false, R::No},
    {"SL_K", T::Integer, 1, 1, "", "", false, R::Yes},
    {"IT_SL", T::Decimal, 1, 5, "", "", false, R::No},
    {"SL_KOEF", T::Block, 0, 0, "", "", M, R::No},
};

// Z_SL is a decimal value here but a block in kZap. The two never meet, because each block kind
// has its own table and names are looked up only within it.
constexpr FormatRow kSlKoef[] = {
    {"IDSL", T::IntegerCode, 4, 0, "tblK006", "CODE", false, R::Yes},
    {"Z_SL", T::Decimal, 1, 2, "", "", false, R::Yes},
};

// Repetition works differently from kSluch: there NAZ_SP, NAZ_V and the rest may repeat side by
// side, while here each stands once and the whole NAZ block repeats in kSl. Names are matched
// exactly, so NAZ_R here and NAZR in kSluch are separate elements. NAZ_PMP and NAZ_PK are codes
// with a reference table here and plain integers there.
constexpr FormatRow kNaz[] = {
    {"NAZ_N", T::Integer, 2, 0, "", "", false, R::Yes},
    {"NAZ_R", T::Integer, 2, 6, "", "", false, R::Yes},
    {"NAZ_SP", T::Integer, 4, 0, "", "", false, R::No},
    {"NAZ_V", T::Integer, 1, 4, "", "", false, R::No},
    {"NAZ_PMP", T::IntegerCode, 3, 0, "tblV002", "ID", false, R::No},
    {"NAZ_PK", T::IntegerCode, 3, 0, "tblV020", "IDK_PR", false, R::No},
};

// The two names are easy to confuse: DS2_PR may be left out, PR_DS2_N may not.
constexpr FormatRow kDs2N[] = {
    {"DS2_PR", T::Integer, 1, 1, "", "", false, R::No},
    {"PR_DS2_N", T::Integer, 1, 3, "", "", false, R::Yes},
};

// SANK is optional in kSl, yet each SANK that does appear needs all of its elements except S_COM,
// since rows are counted afresh for every block instance.
constexpr FormatRow kSank[] = {
    {"S_CODE", T::Text, 36, 0, "", "", false, R::Yes},
    {"S_SUM", T::Decimal, 15, 2, "", "", false, R::Yes},
    {"S_TIP", T::IntegerCode, 2, 0, "tblF006", "ID", false, R::Yes},
    {"S_OSN", T::IntegerCode, 3, 0, "tblF014", "ID", false, R::Yes},
    {"S_COM", T::Text, 250, 0, "", "", false, R::No},
    {"S_IST", T::Integer, 1, 1, "", "", false, R::Yes},
};

// CODE_USL, KOL_USL, DOLGNOST, PRVS, CODE_MD and TOOTH stand twice, once before 20180701 and once
// from it, so one row of each pair applies. PRVS refers to tblV015 by RECID for period 20180601
// and to tblV021 by IDSPEC for 20180701; CODE_USL turns from optional to required, DOLGNOST the
// other way. Keep the bounds of a pair equal: in an overlap find would return only the first row,
// and the second would stay in the table with a count of 0, even when required.
constexpr FormatRow kUsl[] = {
    {"NUM", T::Integer, 4, 0, "", "", false, R::Yes},
    {"IDUSL", T::Text, 36, 0, "", "", false, R::Yes, P::PeriodBefore, k20180701},
    {"LPU", T::TextCode, 6, 0, "tblF003", "MCOD", false, R::Yes, P::PeriodFrom, k20180701},
    {"LPU_1", T::TextCode, 8, 0, "tblF003", "ID_PODR", false, R::No, P::PeriodFrom, k20180701},
    {"PROFIL", T::IntegerCode, 3, 0, "tblV002", "ID", false, R::Yes},
    {"VID_VME", T::TextCode, 15, 0, "tblV001", "ID", false, R::No, P::PeriodFrom, k20180701},
    {"PODR", T::Text, 120, 0, "", "", false, R::No, P::PeriodBefore, k20180701},
    {"LPU_POD", T::TextCode, 6, 0, "tblF003", "ID_PODR", false, R::Yes, P::PeriodBefore, k20180701},
    {"DET", T::Integer, 1, 1, "", "", false, R::Yes},
    {"DATE_IN", T::Date, 0, 0, "", "", false, R::Yes},
    {"DATE_OUT", T::Date, 0, 0, "", "", false, R::Yes},
    {"P_OTK", T::Integer, 1, 1, "", "", false, R::Yes, P::PeriodFrom, k20180701},
    {"DS", T::TextCode, 10, 0, "tblM001", "ID", false, R::Yes},
    {"CODE_USL", T::TextCode, 20, 0, "tblV001", "ID", false, R::No, P::PeriodBefore, k20180701},
    {"CODE_DKK", T::Text, 10, 1, "", "", false, R::No, P::PeriodBefore, k20180701},
    {"CODE_MES1", T::TextCode, 20, 0, "tblV001_M", "ID", false, R::No, P::PeriodBefore, k20180701},
    {"TOOTH", T::Text, 100, 0, "", "", false, R::No, P::PeriodBefore, k20180701},
    {"KOL_USL", T::Decimal, 6, 2, "", "", false, R::Yes, P::PeriodBefore, k20180701},
    {"DOLGNOST", T::IntegerCode, 9, 0, "tblV004_D", "ID", false, R::Yes, P::PeriodBefore,
     k20180701},
    {"PRVS", T::IntegerCode, 4, 0, "tblV015", "RECID", false, R::Yes, P::PeriodBefore, k20180701},
    {"CODE_MD", T::Text, 16, 0, "", "", false, R::Yes, P::PeriodBefore, k20180701},
    {"SUMMA", T::Decimal, 15, 2, "", "", false, R::Yes, P::PeriodBefore, k20180701},
    {"CODE_USL", T::TextCode, 20, 0, "tblV001", "ID", false, R::Yes, P::PeriodFrom, k20180701},
    {"KOL_USL", T::Decimal, 6, 2, "", "", false, R::Yes, P::PeriodFrom, k20180701},
    {"TARIF", T::Decimal, 15, 2, "", "", false, R::No, P::PeriodFrom, k20180701},
    {"SUMV_USL", T::Decimal, 15, 2, "", "", false, R::Yes, P::PeriodFrom, k20180701},
    {"PRVS", T::IntegerCode, 4, 0, "tblV021", "IDSPEC", false, R::Yes, P::PeriodFrom, k20180701},
    {"CODE_MD", T::Text, 16, 0, "", "", false, R::Yes, P::PeriodFrom, k20180701},
    {"NPL", T::Integer, 1, 4, "", "", false, R::No, P::PeriodFrom, k20180701},
    {"DOLGNOST", T::IntegerCode, 9, 0, "tblV004_D", "ID", false, R::No, P::PeriodFrom, k20180701},
    {"TOOTH", T::Text, 100, 0, "", "", false, R::No, P::PeriodFrom, k20180701},
    {"NAPR", T::Block, 0, 0, "", "", M, R::No, P::PeriodFrom, k20180901},
    {"ONK_USL", T::Block, 0, 0, "", "", false, R::No, P::PeriodFrom, k20180901},
    {"COMMENTU", T::Text, 250, 0, "", "", false, R::No},
};

// Looser than kUsl and the same for every period: CODE_USL and NAME_USL are both optional, so the
// flags alone let an entry carry neither, and CODE_MD may be left out too.
constexpr FormatRow kUslOther[] = {
    {"NUM", T::Integer, 4, 0, "", "", false, R::Yes},
    {"CODE_USL", T::TextCode, 20, 0, "tblV001", "ID", false, R::No},
    {"NAME_USL", T::Text, 255, 0, "", "", false, R::No},
    {"DATE_IN", T::Date, 0, 0, "", "", false, R::Yes},
    {"DATE_OUT", T::Date, 0, 0, "", "", false, R::Yes},
    {"KOL_USL", T::Decimal, 6, 2, "", "", false, R::Yes},
    {"CODE_MD", T::Text, 16, 0, "", "", false, R::No},
    {"COMMENT", T::Text, 250, 0, "", "", false, R::No},
};

// The person's own names use the types Surname, FirstName and Patronymic, while FAM_P, IM_P and
// OT_P are plain optional text. OT is marked required like FAM and IM. TEL is unknown to the table
// before 20161001, so find returns null for it there.
constexpr FormatRow kPersonalPers[] = {
    {"ID_PAC", T::Text, 16, 0, "", "", false, R::Yes},
    {"FAM", T::Surname, 40, 0, "", "", false, R::Yes},
    {"IM", T::FirstName, 40, 0, "", "", false, R::Yes},
    {"OT", T::Patronymic, 40, 0, "", "", false, R::Yes},
    {"W", T::IntegerCode, 1, 0, "tblV005", "ID", false, R::Yes},
    {"DR", T::Date, 0, 0, "", "", false, R::Yes},
    {"DOST", T::Integer, 1, 6, "", "", M, R::No},
    {"TEL", T::Text, 10, 0, "", "", false, R::No, P::PeriodFrom, k20161001},
    {"FAM_P", T::Text, 40, 0, "", "", false, R::No},
    {"IM_P", T::Text, 40, 0, "", "", false, R::No},
    {"OT_P", T::Text, 40, 0, "", "", false, R::No},
    {"W_P", T::IntegerCode, 1, 0, "tblV005", "ID", false, R::No},
    {"DR_P", T::Date, 0, 0, "", "", false, R::No},
    {"DOST_P", T::Integer, 1, 6, "", "", M, R::No},
    {"MR", T::Text, 100, 0, "", "", false, R::No},
    {"DOCTYPE", T::TextCode, 2, 0, "tblF011", "ID", false, R::No},
    {"DOCSER", T::Document, 10, 0, "", "", false, R::No},
    {"DOCNUM", T::Document, 20, 0, "", "", false, R::No},
    {"SNILS", T::Document, 14, 0, "", "", false, R::No},
    {"ADDRESSG", T::Text, 250, 0, "", "", false, R::No},
    {"ADDRESSP", T::Text, 250, 0, "", "", false, R::No},
    {"STATUSP", T::Text, 2, 0, "", "", false, R::No},
    {"COMMENT", T::Text, 250, 0, "", "", false, R::No},
};

// The rows from FAM to DR equal those in kPersonalPers, but they are separate copies, so a change
// to one table must be repeated in the other if both should follow it. SNILS is required here and
// optional there. DOLGNOST_LIST is required and may repeat.
constexpr FormatRow kStaffPers[] = {
    {"ID_MED_R", T::Text, 16, 0, "", "", false, R::Yes},
    {"TAB_NUM", T::Text, 16, 0, "", "", false, R::No},
    {"FAM", T::Surname, 40, 0, "", "", false, R::Yes},
    {"IM", T::FirstName, 40, 0, "", "", false, R::Yes},
    {"OT", T::Patronymic, 40, 0, "", "", false, R::Yes},
    {"W", T::IntegerCode, 1, 0, "tblV005", "ID", false, R::Yes},
    {"DR", T::Date, 0, 0, "", "", false, R::Yes},
    {"DOCTYPE", T::TextCode, 2, 0, "tblF011", "ID", false, R::No},
    {"DOCSER", T::Document, 10, 0, "", "", false, R::No},
    {"DOCNUM", T::Document, 20, 0, "", "", false, R::No},
    {"SNILS", T::Document, 14, 0, "", "", false, R::Yes},
    {"INN", T::Document, 12, 0, "", "", false, R::No},
    {"COMMENT", T::Text, 250, 0, "", "", false, R::No},
    {"DOLGNOST_LIST", T::Block, 0, 0, "", "", M, R::Yes},
};

// DOLGNOST uses the same reference table, key and length as in kSl, kSluch and kUsl, and is
// required in each list entry along with its name; STAV may be left out.
constexpr FormatRow kDolgnostList[] = {
    {"DOLGNOST", T::IntegerCode, 9, 0, "tblV004_D", "ID", false, R::Yes},
    {"DOLGNOST_NAME", T::Text, 40, 0, "", "", false, R::Yes},
    {"STAV", T::Decimal, 4, 2, "", "", false, R::No},
};

// In the order of BlockKind.
constexpr std::array<std::span<const FormatRow>, kBlockKindCount> kBlocks = {{
    kSchet,
    kZap,
    kPacient,
    kSluch,
    kUsl,
    kUslOther,
    kPersonalPers,
    kStaffPers,
    kDolgnostList,
    kSl,
    kZSl,
    kNaz,
    kKsgKpg,
    kDs2N,
    kSank,
    kSlKoef,
}};

}  // namespace

// The kind is used directly as an index, so it must be an enumerator below kBlockKindCount, and
// kBlocks must follow the enumeration exactly: position 0 is kSchet, position 15 kSlKoef. Two
// swapped entries would still compile and give a block the rows of another. If kBlockKindCount
// grows without a new entry, the last kind gets an empty span, and BlockFormatTable then knows
// none of its elements.
std::span<const FormatRow> blockFormatRows(BlockKind kind) {
  return kBlocks[static_cast<std::size_t>(kind)];
}

}  // namespace flk::reading
