/*
 * Checks the account's sums, dates, codes, payer and version against the file name, the header and
 * the cases. Each rule gets an XML node, looks up what it must agree with and reports a mismatch
 * through AddError, so checking can go on; FileNamePeriodRule can also throw. The sum rule depends
 * on shared totals: BeginAccountTotals resets them, AddCaseTotals and AddSanctionTotal add to
 * them, and AccountSumRule compares them, having them gathered first if isInitSum_ is not set.
 */
#include <array>
#include <optional>
#include <string_view>

#include "logic/Dates.h"
#include "logic/Flk.h"
#include "logic/FlkHelpers.h"
#include "logic/XmlPath.h"

// Rules on the account (SCHET), the file header (ZGLV) and the account totals.
namespace flk::logic {

using base::JournalCode;
namespace {

platform::Currency amountOf(xml::Node node) {
  return platform::currencyOr0(xml::text(node));
}

// Ties an account element to the case total it must equal. The pointer to member lets one loop
// compare any of the five sums.
struct AccountSumRow {
  std::string_view element;
  platform::Currency AccountAmounts::*caseTotal;
  std::string_view codest;
  std::string_view message;
};

// Both tables below use the same kind numbers, so a file name and a DISP agree when their kinds
// are equal: "DP" and "ДВ1" are both 0. File name prefixes are in Latin letters and DISP codes in
// Cyrillic, and look-alike letters do not match.
struct DispKind {
  std::string_view text;
  int kind;
};

// Kind of dispensary examination by the beginning of the file name; a later match wins.
constexpr std::array<DispKind, 12> kDispByFileName = {{
    {"DP", 0},
    {"DV", 1},
    {"DO", 2},
    {"DS", 3},
    {"DU", 4},
    {"DF", 5},
    {"DA", 6},
    {"DB", 7},
    {"DR1", 8},
    {"DR2", 9},
    {"DD", 8},
    {"DE", 9},
}};

// Kind of dispensary examination by the account's DISP; any other text is kind 0.
constexpr std::array<DispKind, 17> kDispByCode = {{
    {"ДВ1", 0},
    {"ДВ3", 0},
    {"ДВ2", 1},
    {"ОПВ", 2},
    {"ДС1", 3},
    {"ДС3", 3},
    {"ДС2", 4},
    {"ДС4", 4},
    {"ОН1", 5},
    {"ОН2", 5},
    {"ОН3", 5},
    {"ПН1", 5},
    {"ПН2", 5},
    {"УД1", 6},
    {"УД2", 7},
    {"ДР1", 8},
    {"ДР2", 9},
}};

// The header version a registry kind must carry for an account period.
struct VersionForPeriod {
  TReesterFlag kind;
  platform::DateTime from;
  // Both ends belong to the range, so the next row of the same kind must start a day later.
  platform::DateTime to;
  std::string_view expected;
  // Follows the period's month and year in the message, hence the leading space.
  std::string_view suffix;
  std::string_view codest;
};

// Stand for an open start and an open end of a range.
constexpr platform::DateTime kEarliest = 0;
constexpr platform::DateTime kLatest = dateOf(9999, 12, 31);

// Ranges of one kind do not overlap, so a period meets at most one row and gives at most one
// error. A period outside the ranges of its kind is not checked, such as 2018 for rfOnk. When a
// version changes, close the last row's range and add a new row.
constexpr std::array<VersionForPeriod, 13> kVersionForPeriod = {{
    {TReesterFlag::rfReesterSchet, kEarliest, dateOf(2021, 12, 31), "3.1",
     " соответствует версия файла 3.1", "002F.00.0012"},
    {TReesterFlag::rfReesterSchet, dateOf(2022, 1, 1), dateOf(2023, 12, 31), "3.2",
     " соответствует версия файла 3.2", "002F.00.0011"},
    {TReesterFlag::rfReesterSchet, dateOf(2024, 1, 1), dateOf(2024, 12, 31), "4.0",
     " соответствует версия файла 4.0", "002F.00.0013"},
    {TReesterFlag::rfReesterSchet, dateOf(2025, 1, 1), kLatest, "5.0",
     " соответствует версия файла 5.0", "002F.00.0014"},
    {TReesterFlag::rfOnk, dateOf(2019, 1, 1), dateOf(2023, 12, 31), "3.1",
     " соответствует версия файла 3.1 ", "002F.00.0012"},
    {TReesterFlag::rfOnk, dateOf(2024, 1, 1), dateOf(2024, 12, 31), "4.0",
     " соответствует версия файла 4.0 ", "002F.00.0013"},
    {TReesterFlag::rfOnk, dateOf(2025, 1, 1), dateOf(2025, 6, 30), "5.0",
     " соответствует версия файла 5.0 ", "002F.00.0014"},
    {TReesterFlag::rfOnk, dateOf(2025, 7, 1), kLatest, "5.1", " соответствует версия файла 5.1 ",
     "002F.00.0016"},
    {TReesterFlag::rfDispSchet, dateOf(2019, 1, 1), dateOf(2024, 12, 31), "3.1",
     " соответствует версия файла 3.1 ", "002F.00.0012"},
    {TReesterFlag::rfDispSchet, dateOf(2025, 1, 1), kLatest, "5.0",
     " соответствует версия файла 5.0 ", "002F.00.0014"},
    {TReesterFlag::rfVPM, dateOf(2019, 1, 1), dateOf(2024, 12, 31), "3.1",
     " соответствует версия файла 3.1 ", "002F.00.0012"},
    {TReesterFlag::rfVPM, dateOf(2025, 1, 1), dateOf(2025, 6, 30), "4.0",
     " соответствует версия файла 4.0 ", "002F.00.0015"},
    {TReesterFlag::rfVPM, dateOf(2025, 7, 1), kLatest, "4.1", " соответствует версия файла 4.1 ",
     "002F.00.0017"},
}};

// The registry kinds the version rule knows, in the order they are tried.
constexpr std::array<TReesterFlag, 4> kVersionKinds = {
    TReesterFlag::rfReesterSchet, TReesterFlag::rfOnk, TReesterFlag::rfDispSchet,
    TReesterFlag::rfVPM};

}  // namespace

// Gathers the totals in one walk over the document: the stated sums from SCHET, then the sums and
// sanctions of the Z_SL in each ZAP.
void TFlk::InitAccountTotals(xml::Node node) {
  const xml::Node root = rootOf(node);
  BeginAccountTotals(root.child("SCHET"));
  for (const xml::Node zap : root.children("ZAP")) {
    const xml::Node completedCase = zap.child("Z_SL");
    AddCaseTotals(xml::readString(completedCase, "SUMV"), xml::readString(completedCase, "SUMP"));
    for (const xml::Node sank : completedCase.children("SANK")) {
      AddSanctionTotal(xml::readString(sank, "S_TIP"), xml::readString(sank, "S_SUM"));
    }
  }
  // Set last, once the totals are complete; it spares AccountSumRule a new walk for each sum
  // element.
  isInitSum_ = true;
}

// Must come before the sums of an account's cases are added, since it clears them; otherwise those
// of an earlier account would be counted in. It leaves isInitSum_ as it is, and while that is
// false AccountSumRule starts the totals afresh.
void TFlk::BeginAccountTotals(xml::Node schet) {
  accountSums_.cases = {};
  accountSums_.stated = {.summav = amountOf(schet.child("SUMMAV")),
                         .summap = amountOf(schet.child("SUMMAP")),
                         .sankMek = amountOf(schet.child("SANK_MEK")),
                         .sankMee = amountOf(schet.child("SANK_MEE")),
                         .sankEkmp = amountOf(schet.child("SANK_EKMP"))};
}

void TFlk::AddCaseTotals(std::string_view billed, std::string_view paid) {
  AccountAmounts& cases = accountSums_.cases;
  cases.summav = platform::addCurrency(cases.summav, platform::currencyOr0(billed));
  cases.summap = platform::addCurrency(cases.summap, platform::currencyOr0(paid));
}

// The first character of the type picks the total: "1" goes to sankMek, "2" to sankMee, "3" and
// "4" both to sankEkmp. So a type "41" with 100.00 raises sankEkmp by 100.00, while an empty type
// or one starting with another character is added nowhere.
void TFlk::AddSanctionTotal(std::string_view type, std::string_view amount) {
  const platform::Currency value = platform::currencyOr0(amount);
  AccountAmounts& cases = accountSums_.cases;
  if (type.starts_with('1')) {
    cases.sankMek = platform::addCurrency(cases.sankMek, value);
  } else if (type.starts_with('2')) {
    cases.sankMee = platform::addCurrency(cases.sankMee, value);
  } else if (type.starts_with('3') || type.starts_with('4')) {
    cases.sankEkmp = platform::addCurrency(cases.sankEkmp, value);
  }
}

// Handles one sum element per call, choosing its row by the element's name. SUMMAP gets two
// independent checks, against the cases and against the other stated sums, and may report both.
void TFlk::AccountSumRule(xml::Node element) {
  static const std::array<AccountSumRow, 5> kRows = {{
      {"SANK_EKMP", &AccountAmounts::sankEkmp, "003K.00.0170",
       "Сумма финансовых санкций (ЭКМП) по счету не равняется сумме всех санкций по ЭКМП по всем "
       "законченным случаям (003K.00.0170)"},
      {"SANK_MEE", &AccountAmounts::sankMee, "003K.00.0160",
       "Сумма финансовых санкций (МЭЭ) по счету не равняется сумме всех санкций по МЭЭ по всем "
       "законченным случаям (003K.00.0160)"},
      {"SANK_MEK", &AccountAmounts::sankMek, "003K.00.0150",
       "Сумма финансовых санкций (МЭК) по счету не равняется сумме всех санкций по МЭК по всем "
       "законченным случаям (003K.00.0150)"},
      {"SUMMAP", &AccountAmounts::summap, "003K.00.0140",
       "Сумма, принятая к оплате по счету, не равна сумме принятых к оплате сумм по всем "
       "законченным случаям (003K.00.0140)"},
      {"SUMMAV", &AccountAmounts::summav, "003K.00.0130",
       "Сумма, выставленная к оплате по счету, не равна сумме выставленных к оплате сумм по всем "
       "законченным случаям"},
  }};
  if (!isInitSum_) {
    InitAccountTotals(element.parent());
  }
  const std::string_view name = element.name();
  const platform::Currency value = amountOf(element);
  for (const AccountSumRow& row : kRows) {
    if (row.element != name) {
      continue;
    }
    // The billed sum is not compared with the cases for the served region or for a registry
    // flagged rfFap; the other four sums have no such exception.
    const bool skipped = name == "SUMMAV" && (regionCode_ == kServedRegion ||
                                              reesterFlags_.contains(TReesterFlag::rfFap));
    if (!skipped && !platform::sameMoney(value, accountSums_.cases.*row.caseTotal)) {
      AddError(std::string(row.message), JournalCode::Logic, std::string(row.codest));
    }
  }
  if (name == "SUMMAP") {
    // The paid sum is the billed sum less every sanction of the account.
    const AccountAmounts& stated = accountSums_.stated;
    // With 1000.00 billed and sanctions of 100.00, 50.00 and 0, the expected sum is 850.00, so a
    // SUMMAP of 900.00 is reported. These are the account's own stated sums, not the totals of its
    // cases.
    const platform::Currency expected =
        stated.summav - stated.sankMek - stated.sankMee - stated.sankEkmp;
    if (!platform::sameMoney(value, expected)) {
      AddError(
          "Сумма, принятая к оплате по счету, не соответствует сумме, выставленной к оплате по "
          "счету, с учетом санкций. \"" +
              platform::formatCurrency(platform::roundToCent(value)) + "\" != \"" +
              platform::formatCurrency(platform::roundToCent(expected)) + "\" + (003K.00.0120)",
          JournalCode::Logic, "003K.00.0120");
    }
  }
}

// A date equal to currentDateTime_ passes; only a later one is reported.
void TFlk::FileDateRule(xml::Node element) {
  if (StrToDate(xml::text(element)) > currentDateTime_) {
    AddError("Значение поля не должно быть больше текущей даты обработки файла", JournalCode::Logic,
             "006F.00.0010");
  }
}

void TFlk::AccountDateRule(xml::Node element) {
  // The header is looked up beside the element's parent, so the element must be a direct child of
  // a block on the same level as ZGLV. Equal dates pass.
  const xml::Node header = element.parent().parent().child("ZGLV");
  if (StrToDate(xml::text(element)) > StrToDate(xml::readString(header, "DATA"))) {
    AddError("Значение поля не должно быть больше DATA", JournalCode::Logic, "002K.00.0200");
  }
}

void TFlk::AccountCodeRule(xml::Node element) {
  // Zero, negative numbers and fractions below one are reported; 1 is the smallest code that
  // passes.
  if (ToFloat(xml::text(element)) < 1) {
    AddError("Некорректное значение кода счета", JournalCode::Logic, "001F.08.1020");
  }
}

void TFlk::CaseOrganisationRule(xml::Node element) {
  // The codes are compared as text, so a leading zero makes a difference.
  if (xml::text(element) != CODE_MO()) {
    AddError("Код МО SCHET.CODE_MO не совпадает с кодом МО в случае Z_SL.LPU", JournalCode::Logic,
             "006F.00.0040");
  }
}

// Adds SUM_M over the SL elements beside this one: 300.00 and 200.50 require 500.50. Without any
// SL the total is 0, so a nonzero sum is reported. The comparison is exact, unlike the sameMoney
// of the account sums.
void TFlk::CaseSumRule(xml::Node element) {
  platform::Currency cases = 0;
  for (const xml::Node sl : element.parent().children("SL")) {
    cases = platform::addCurrency(cases, platform::currencyOr0(xml::readString(sl, "SUM_M")));
  }
  if (amountOf(element) != cases) {
    AddError("Значение поля должно быть равно сумме значений SUM_M вложенных элементов SL",
             JournalCode::Logic, "006F.00.0370");
  }
}

// Applies only to registries flagged rfToSMO. The code is the five or six digits between an "S"
// and an underscore, so "HM500001S50001_2403" gives "50001", which must equal the element's text.
void TFlk::PayerRule(xml::Node element) {
  if (!reesterFlags_.contains(TReesterFlag::rfToSMO)) {
    return;
  }
  const std::string code = RegexGroup(fileName_, R"(^.*S(?<smo>\d{5,6})_.*$)", "smo");
  if (code != xml::text(element)) {
    AddError("Код СМО из имени файла \"" + code + "\" не соответствует коду плательщика",
             JournalCode::Logic, "003F.00.0010");
  }
}

void TFlk::PayerBlockRule(xml::Node block) {
  const std::string payer =
      RegexGroup(fileName_, R"(^[A-Z]{1,2}M\d{6}(T|S)(?<plat>\d{2}|\d{5})\_.*$)", "plat");
  // A two-digit code is matched but not compared: "HM500001T50_2403" gives "50" and passes, while
  // "HM500001S50001_2403" gives "50001", which PLAT must equal.
  if (payer.size() > 2 && payer != xml::readString(block, "PLAT")) {
    const xml::Node plat = block.child("PLAT");
    // The error goes to PLAT, or to the whole block when it has no PLAT.
    AddErrorAt(plat ? plat : block, "Плательщик не соответствует имени файла", JournalCode::Logic,
               "003F.00.0010");
  }
}

// A name or DISP found in no table counts as kind 0. A name starting with "DO" is kind 2 and
// agrees with "ОПВ", but not with "ДВ2", which is kind 1. An unknown prefix agrees with "ДВ1" and
// with an unknown DISP, as all are 0.
void TFlk::DispFileNameRule(xml::Node element) {
  const std::string fileName = xml::readString(rootOf(element).child("ZGLV"), "FILENAME");
  int fileKind = 0;
  for (const DispKind& prefix : kDispByFileName) {
    if (fileName.starts_with(prefix.text)) {
      fileKind = prefix.kind;
    }
  }
  const std::string disp = xml::text(element);
  int dispKind = 0;
  for (const DispKind& code : kDispByCode) {
    if (disp == code.text) {
      dispKind = code.kind;
    }
  }
  if (fileKind != dispKind) {
    AddError("Вид диспансеризации " + disp + " не соответствует имени файла (SCHET->DISP)",
             JournalCode::Logic, "");
  }
}

// Reads year and month from the four digits after an underscore: "_2403" gives 1 March 2024. The
// comparison is with a first day of the month, so schetPeriod_ must hold one too.
void TFlk::FileNamePeriodRule(xml::Node element) {
  static constexpr std::string_view kPattern = R"(\_(?<yr>\d{2})(?<mn>\d{2}))";
  const std::string text = xml::text(element);
  const int year = StrToInt("20" + RegexGroup(text, kPattern, "yr"));
  const int month = StrToInt(RegexGroup(text, kPattern, "mn"));
  const auto period = platform::tryEncodeDate(year, month, 1);
  // Digits that form no month, such as "_2413", end the rule with an exception instead of a
  // journal error, so the caller must be ready for it.
  if (!period) {
    throw std::invalid_argument("invalid period in the file name");
  }
  if (*period != schetPeriod_) {
    AddError("Имя файла не соответствет периоду в блоке SCHET", JournalCode::Format,
             "006F.00.0090");
  }
}

// The first kind of kVersionKinds found among the flags decides, even if more are set; with none
// of them the version is not checked. For rfOnk and March 2025 the row ending on 30 June 2025
// applies, so "4.0" is reported because "5.0" is expected. Versions are compared as text, and "5"
// would fail as well.
void TFlk::VersionPeriodRule(xml::Node element) {
  std::optional<TReesterFlag> kind;
  for (const TReesterFlag candidate : kVersionKinds) {
    if (reesterFlags_.contains(candidate)) {
      kind = candidate;
      break;
    }
  }
  if (!kind) {
    return;
  }
  for (const VersionForPeriod& row : kVersionForPeriod) {
    if (row.kind == *kind && schetPeriod_ >= row.from && schetPeriod_ <= row.to &&
        xml::text(element) != row.expected) {
      AddError("Для отчетного периода " + platform::monthYearText(schetPeriod_) +
                   std::string(row.suffix),
               JournalCode::Logic, std::string(row.codest));
    }
  }
}

}  // namespace flk::logic
